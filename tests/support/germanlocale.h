#pragma once

// Puts the C library under a German locale for a scope, where the decimal point is a
// comma: typed numbers must still read the period as their point.

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <string>

class GermanLocale {
public:
    GermanLocale() {
        if (const char* current = std::setlocale(LC_ALL, nullptr))
            previous_ = current;
        active_ = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr &&
                  std::strcmp(std::localeconv()->decimal_point, ",") == 0;
    }
    ~GermanLocale() { std::setlocale(LC_ALL, previous_.c_str()); }
    GermanLocale(const GermanLocale&) = delete;
    GermanLocale& operator=(const GermanLocale&) = delete;

    bool active() const { return active_; }

    // The test script generates the locale, so on the build server a missing one is a
    // fault of the set-up, not a reason to skip.
    static bool required() {
        const char* ci = std::getenv("CI");
        return ci && std::string(ci) == "true";
    }
    static constexpr const char* Missing =
        "the locale de_DE.UTF-8 is not installed (scripts/run-tests generates it)";

private:
    std::string previous_ = "C";
    bool active_ = false;
};
