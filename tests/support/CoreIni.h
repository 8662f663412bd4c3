#pragma once

#include <string_view>

// The section and the two keys the dialog sets in Core.ini, for the tests that edit one.
namespace vorsilan::test {

inline constexpr const char* kSection = "COMMUNICATIONS";
inline constexpr const char* kClient = "net_mdm_client_send_every";
inline constexpr const char* kServer = "net_mdm_server_send_every";

// The fault tests' small Core.ini with Windows line ends, before and after the client key is set
// to 5: a failed write must leave the first, a write that goes through gives the second.
inline constexpr std::string_view kSmallBefore =
    "[COMMUNICATIONS]\r\nnet_mdm_client_send_every=3\r\nport=1\r\n";
inline constexpr std::string_view kSmallAfter =
    "[COMMUNICATIONS]\r\nnet_mdm_client_send_every=5\r\nport=1\r\n";

}  // namespace vorsilan::test
