/*
 * Tests parsing dotted IPv4 text and port text into host-order numbers, and IsJoinableServer,
 * which requires both to parse. It also tests the two reply gates. RefreshReplyGate accepts one
 * reply from each server probed since the last StartRefresh. DetailReplyGate accepts only the
 * first reply from the one server last queried. Endpoint's dotted text is checked to parse back to
 * the same number.
 */
#include "core/serveraddress.h"

#include <gtest/gtest.h>

using namespace core;

TEST(ServerAddress, DottedIPv4AndPort)
{
    // Surrounding spaces are accepted. Octets over 255, the wrong number of parts, empty parts,
    // signs, a port suffix, host names and trailing text are all rejected.
    const std::pair<const wchar_t*, std::optional<std::uint32_t>> addresses[] = {
        {L"127.0.0.1", 0x7F000001u}, {L" 10.0.0.2 ", 0x0A000002u}, {L"255.255.255.255", 0xFFFFFFFFu},
        {L"0.0.0.0", 0u},            {L"256.0.0.1", {}},          {L"1.2.3", {}},
        {L"1.2.3.4.5", {}},          {L"1..2.3", {}},             {L"a.b.c.d", {}},
        {L"1.2.3.4:2302", {}},       {L"-1.2.3.4", {}},           {L"", {}},
        {L"1.2.3.4 & calc", {}},     {L"example.com", {}},        {L"1.2.3.+4", {}},
    };
    for (auto [text, value] : addresses)
        EXPECT_EQ(ParseIPv4(text), value) << text;

    // Ports must be 1 to 65535. Spaces are trimmed, but signs, letters and values over 65535 are
    // rejected.
    const std::pair<const wchar_t*, std::optional<std::uint16_t>> ports[] = {
        {L"2302", 2302}, {L"1", 1}, {L"65535", 65535}, {L"0", {}}, {L"65536", {}},
        {L"", {}},       {L"23a", {}}, {L"-5", {}},   {L"999999", {}}, {L" 80 ", 80},
    };
    for (auto [text, value] : ports)
        EXPECT_EQ(ParsePort(text), value) << text;

    EXPECT_TRUE(IsJoinableServer(L"127.0.0.1", L"2302"));
    EXPECT_FALSE(IsJoinableServer(L"127.0.0.1", L"0"));
    EXPECT_FALSE(IsJoinableServer(L"a.b.c.d", L"2302"));
}

TEST(ReplyGates, RefreshAcceptsProbedServersOnce)
{
    const std::uint32_t local = 0x7F000001u, other = 0x7F000002u;
    RefreshReplyGate gate;
    // StartRefresh forgets both the probed servers and the ones already answered.
    gate.StartRefresh();
    gate.Probed({local, 2302});
    gate.Probed({local, 2303});

    // Only an exact address and port pair that was probed is accepted.
    EXPECT_FALSE(gate.Accept({local, 2304})); // forged from an unprobed port
    EXPECT_FALSE(gate.Accept({other, 2302})); // another host
    EXPECT_TRUE(gate.Accept({local, 2302}));
    EXPECT_FALSE(gate.Accept({local, 2302})); // once per server
    EXPECT_TRUE(gate.Accept({local, 2303}));

    gate.StartRefresh(); // a new refresh forgets the old probes
    EXPECT_FALSE(gate.Accept({local, 2303}));
    gate.Probed({local, 2303});
    EXPECT_TRUE(gate.Accept({local, 2303}));
}

TEST(ReplyGates, DetailAcceptsTheFirstReplyOfTheQueriedServer)
{
    const std::uint32_t local = 0x7F000001u;
    DetailReplyGate gate;
    EXPECT_FALSE(gate.Accept({local, 2302})); // nothing asked
    gate.Queried(Endpoint{local, 2302});
    EXPECT_FALSE(gate.Accept({local, 2303}));
    EXPECT_TRUE(gate.Accept({local, 2302}));
    EXPECT_FALSE(gate.Accept({local, 2302})); // a second reply to the same query
    // Cancel drops the pending query, so even the queried server's reply is rejected.
    gate.Queried(Endpoint{local, 2302});
    gate.Cancel();
    EXPECT_FALSE(gate.Accept({local, 2302}));
    // An empty query leaves nothing that can be accepted.
    gate.Queried(std::nullopt); // a box text that is no address
    EXPECT_FALSE(gate.Accept({local, 2302}));
}

TEST(Endpoint, AddressTextIsTheDottedForm)
{
    const std::pair<std::uint32_t, const wchar_t*> cases[] = {
        {0x7F000001u, L"127.0.0.1"}, {0u, L"0.0.0.0"}, {0xFFFFFFFFu, L"255.255.255.255"}, {0x0A00FF02u, L"10.0.255.2"}};
    for (const auto& [address, text] : cases) {
        EXPECT_EQ((Endpoint{address, 1}.AddressText()), text);
        // Each dotted text parses back to the number it came from.
        EXPECT_EQ(ParseIPv4(text), std::optional<std::uint32_t>(address)) << "and back";
    }
}
