#pragma once

// The section and the two keys the dialog sets in Core.ini, for the tests that edit one.
namespace vorsilan::test {

inline constexpr const char* kSection = "COMMUNICATIONS";
inline constexpr const char* kClient = "net_mdm_client_send_every";
inline constexpr const char* kServer = "net_mdm_server_send_every";

}  // namespace vorsilan::test
