#pragma once
// The date of a run as the HTML report shows it: "31/12/2025 17:13", local time. Where
// SOURCE_DATE_EPOCH is set to a whole number of seconds since 1970 (the reproducible-builds
// convention, for files that must come out the same on every run), that moment in UTC instead,
// "31/12/2025 17:13 UTC".

#include <ctime>
#include <string>

namespace korvel {

std::string run_date_text();

// The moment as above, in local time or in UTC.
std::string date_text(std::time_t moment, bool utc);

}  // namespace korvel
