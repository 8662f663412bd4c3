#pragma once

// Private to the platform layer's POSIX build, and its tests.
namespace vorsilan {

// Test hook of the folder listing: with unknown true, every entry's kind counts as one the file
// system did not report (DT_UNKNOWN, as some file systems leave it), so that the listing asks
// the system for each; false brings back the kinds the listing reports.
void SetListedKindsUnknown(bool unknown);

}  // namespace vorsilan
