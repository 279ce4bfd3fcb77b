/*
 * Tests the form registry: FakeForm registers on construction and unregisters on destruction, and
 * each unload variant calls unloadForm on the registered forms. A form may unregister and unload
 * another form from inside its own unloadForm. The tests check that each form is then unloaded
 * once, and how UnloadAllForms2 and UnloadAllForms treat an unloadForm that throws.
 */
#include "core/forms.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct FakeForm : core::Form {
    std::string name;
    std::string* log;
    bool fails = false;
    core::Form* alsoUnloads = nullptr;
    FakeForm(std::string n, std::string* l) : name(std::move(n)), log(l) { core::RegisterForm(this); }
    ~FakeForm() override { core::UnregisterForm(this); }
    void unloadForm() override
    {
        *log += name;
        // Unregistering first keeps the loop from reaching the other form a second time.
        if (alsoUnloads) {
            core::UnregisterForm(alsoUnloads);
            alsoUnloads->unloadForm();
        }
        if (fails)
            throw 1;
    }
};

TEST(UnloadAllForms, UnloadsEachWindowOnceEvenWhenOneUnloadsAnother)
{
    std::string log;
    FakeForm a("a", &log), b("b", &log), c("c", &log);
    a.alsoUnloads = &c;
    core::UnloadAllForms2();
    // a unloads c inside its own call, so c comes before b and is not unloaded again.
    EXPECT_EQ(log, "acb");
    EXPECT_TRUE(core::LoadedForms().empty());
}

TEST(UnloadAllForms, SecondVariantIgnoresFailuresTheFirstStopsAtThem)
{
    std::string log;
    {
        FakeForm a("a", &log), b("b", &log);
        a.fails = true;
        core::UnloadAllForms2();
        // UnloadAllForms2 goes on to b after a throws.
        EXPECT_EQ(log, "ab");
    }
    log.clear();
    FakeForm a("a", &log), b("b", &log);
    a.fails = true;
    EXPECT_ANY_THROW(core::UnloadAllForms());
    // UnloadAllForms lets a's throw out, so b is never unloaded.
    EXPECT_EQ(log, "a");
    core::UnregisterForm(&b);
}

} // namespace
