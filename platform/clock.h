#pragma once
// The calendar date, read once at start-up.

namespace varn {

struct Date {
    int year = 0;   // four digits
    int month = 0;  // 1 to 12
    int day = 0;    // 1 to 31
    bool operator==(const Date&) const = default;
};

class Clock {
  public:
    virtual ~Clock() = default;
    virtual Date today() const = 0;
};

// The local date of the host.
class SystemClock : public Clock {
  public:
    Date today() const override;
};

// A date set by the caller, for tests.
class FixedClock : public Clock {
  public:
    explicit FixedClock(Date date) : date_(date) {}
    Date today() const override { return date_; }

  private:
    Date date_;
};

}  // namespace varn
