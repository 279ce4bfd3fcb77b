/*
 * Tests the lab master server process end to end over TCP. Start writes a list file of servers,
 * launches labmaster.exe on a system-picked port, and reads that port from the log. Each test then
 * connects, expects the 21-byte greeting with a six-letter challenge, and sends a list request
 * whose validate field is core::GsSecKey of that challenge or a wrong one. It then checks either
 * the encoded list or a closed connection plus a log line. The master is given 60 seconds unless a
 * test stops it sooner.
 */
#include "core/gssec.h"
#include "lab/tests/lab_client.h"
#include "testsupport/test_support.h"

#include <gtest/gtest.h>

#include <memory>

using namespace std::string_literals;

namespace {

constexpr unsigned kWaitMs = 10000;

// Builds a complete request carrying the given answer. The gamename halom appears twice; the
// second one belongs to the list request, which the refusal test rewrites.
std::string Request(const std::string& answer)
{
    return "\\basic\\gamename\\halom\\location\\0\\validate\\" + answer +
           "\\final\\queryid\\1.1\\\\list\\cmp\\gamename\\halom\\final\\";
}

class LabMaster : public testing::Test {
protected:
    // Starts labmaster on a port the system picks, with `options`, and waits until it listens.
    void Start(const std::wstring& options)
    {
        // The file mixes a comment, a blank line and three entries with CRLF endings. The last
        // entry uses the top port 65535.
        const std::string list = "# lab servers\r\n127.0.0.1:2302\r\n\r\n200.10.0.1:2052\r\n10.0.0.2:65535\r\n";
        FILE* file = _wfopen(scratch_.file(L"list.txt").c_str(), L"wb");
        ASSERT_NE(file, nullptr);
        fwrite(list.data(), 1, list.size(), file);
        fclose(file);
        master_ = std::make_unique<testsupport::LabProcess>(
            L"labmaster.exe", L"--port 0 --list \"" + scratch_.file(L"list.txt") + L"\" --log \"" + log() +
                                  L"\" --seconds 60 " + options);
        // A port of 0 means no listening line appeared within the wait; the assertion then prints
        // the log.
        port_ = testsupport::WaitForListeningPort(log(), kWaitMs);
        ASSERT_NE(port_, 0) << testsupport::ReadFileBytes(log());
    }
    std::wstring log() const { return scratch_.file(L"master.log"); }
    std::string logText() const { return testsupport::ReadFileBytes(log()); }

    static const std::string kListBytes;
    labtest::WinsockSession winsock_;
    testsupport::ScratchFolder scratch_;
    std::unique_ptr<testsupport::LabProcess> master_;
    int port_ = 0;
};

// The three entries of list.txt in file order, six bytes each as EncodeServerList writes them,
// followed by "\final\": 25 bytes in all.
const std::string LabMaster::kListBytes =
    "\x7F\x00\x00\x01\x08\xFE" "\xC8\x0A\x00\x01\x08\x04" "\x0A\x00\x00\x02\xFF\xFF" "\\final\\"s;

TEST_F(LabMaster, ClosesTheConnectionOnAWrongAnswerAndListsNothing)
{
    Start(L"--challenge ABCDEF");
    labtest::TcpClient client(port_, kWaitMs);
    ASSERT_TRUE(client.connected());
    // The greeting is 21 bytes: the 15 bytes of "\basic\\secure\" plus the six challenge letters.
    EXPECT_EQ(client.readExactly(21), "\\basic\\\\secure\\ABCDEF");
    ASSERT_TRUE(client.send(Request("AAAAAAAA")));
    bool closed = false;
    const auto reads = client.readUntilClosed(closed);
    EXPECT_TRUE(closed);
    // A wrong answer closes the connection without sending any list bytes.
    EXPECT_TRUE(reads.empty());
    EXPECT_TRUE(testsupport::WaitForFileText(log(), "refused", kWaitMs)) << logText();
    // The log names both the received and the expected answer, so the expected one is computed
    // here with the same function the master uses.
    EXPECT_NE(logText().find("validate answer 'AAAAAAAA', expected '" + core::GsSecKey("ABCDEF", core::kGameKey) + "'"),
              std::string::npos)
        << logText();
}

TEST_F(LabMaster, SendsTheListInChunksThatSplitAnEntryAndFinal)
{
    // 25 bytes cut at 4, 13, 18, 22: inside the first and third entries and inside "\final\".
    Start(L"--challenge ABCDEF --chunks 4,9,5");
    // A refresh reconnects: the master serves one connection after another.
    for (int round = 0; round < 2; ++round) {
        // Each round opens a fresh connection, so the second round fails if the master stops after
        // serving one client.
        labtest::TcpClient client(port_, kWaitMs);
        ASSERT_TRUE(client.connected());
        ASSERT_EQ(client.readExactly(21), "\\basic\\\\secure\\ABCDEF");
        ASSERT_TRUE(client.send(Request(core::GsSecKey("ABCDEF", core::kGameKey))));
        bool closed = false;
        const auto reads = client.readUntilClosed(closed);
        EXPECT_TRUE(closed) << "the master closes after the list";
        std::string all;
        for (const std::string& read : reads)
            all += read;
        EXPECT_EQ(all, kListBytes);
        EXPECT_GT(reads.size(), 1u) << "the chunks arrive as separate reads";
    }
    const std::string text = logText();
    // Cycling the sizes 4, 9, 5 over 25 bytes gives chunks of 4, 9, 5, 4 and a last one of 3. That
    // explains the 4- and 3-byte log lines and the count of five.
    EXPECT_NE(text.find("chunk of 4 bytes"), std::string::npos) << text;
    EXPECT_NE(text.find("chunk of 3 bytes"), std::string::npos) << text;
    EXPECT_NE(text.find("3 servers in 5 chunks"), std::string::npos) << text;
    EXPECT_NE(text.find("request 127.0.0.1:"), std::string::npos) << "every request is logged";
}

TEST_F(LabMaster, RefusesARequestForAnotherGamesList)
{
    Start(L"--challenge ABCDEF");
    labtest::TcpClient client(port_, kWaitMs);
    ASSERT_TRUE(client.connected());
    EXPECT_EQ(client.readExactly(21), "\\basic\\\\secure\\ABCDEF");
    std::string request = Request(core::GsSecKey("ABCDEF", core::kGameKey));
    // rfind picks the second halom, the one in the list request, so only the requested list's game
    // differs from a valid request.
    request.replace(request.rfind("halom"), 5, "other");
    ASSERT_TRUE(client.send(request));
    bool closed = false;
    EXPECT_TRUE(client.readUntilClosed(closed).empty());
    EXPECT_TRUE(closed);
    EXPECT_TRUE(testsupport::WaitForFileText(log(), "not a list request for halom", kWaitMs)) << logText();
}

TEST_F(LabMaster, SendsARandomChallengeAndChecksTheAnswerToIt)
{
    Start(L"");
    labtest::TcpClient client(port_, kWaitMs);
    ASSERT_TRUE(client.connected());
    const std::string greeting = client.readExactly(21);
    ASSERT_EQ(greeting.substr(0, 15), "\\basic\\\\secure\\");
    // The challenge is random here, so the test checks only its length and its uppercase letters,
    // then answers whatever was sent.
    const std::string challenge = greeting.substr(15);
    ASSERT_EQ(challenge.size(), 6u);
    for (char c : challenge)
        EXPECT_TRUE(c >= 'A' && c <= 'Z') << greeting;
    ASSERT_TRUE(client.send(Request(core::GsSecKey(challenge, core::kGameKey))));
    bool closed = false;
    std::string all;
    for (const std::string& read : client.readUntilClosed(closed))
        all += read;
    EXPECT_EQ(all, kListBytes);
}

TEST_F(LabMaster, StopsWhenToldOrWhenItsTimeIsUp)
{
    Start(L"--challenge ABCDEF");
    EXPECT_TRUE(master_->running());
    // The process id comes from the "(process N)" part of the log. If that part is missing the id
    // is 0, and SetStopEvent fails.
    EXPECT_TRUE(labtest::SetStopEvent(labtest::ProcessIdFromLog(logText())));
    EXPECT_EQ(master_->wait(kWaitMs), 0);
    EXPECT_TRUE(testsupport::WaitForFileText(log(), "stopped", kWaitMs));

    // This instance has no list and no log; --seconds 1 makes it end by itself, and exit code 0
    // shows a normal stop.
    testsupport::LabProcess brief(L"labmaster.exe", L"--port 0 --seconds 1");
    EXPECT_EQ(brief.wait(kWaitMs), 0);
}

} // namespace
