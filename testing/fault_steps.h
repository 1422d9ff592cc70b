#pragma once
// Runs an action once for every operation it makes, that operation failing each time, so a
// test shows what holds whichever step of the action a fault hits.
#include <gtest/gtest.h>

#include <string>

#include "testing/faulty_file_services.h"

namespace varn::testing {

inline std::string fault_name(Fault fault) {
    switch (fault) {
        case Fault::no_space:
            return "no space";
        case Fault::io_error:
            return "I/O error";
        case Fault::short_write:
            return "short write";
        case Fault::stop:
            return "stop";
        case Fault::power_cut:
            return "power cut";
        case Fault::torn_power_cut:
            return "torn power cut";
    }
    return "fault " + std::to_string(static_cast<int>(fault));
}

// For step = 1, 2, 3, ...: makes a fresh Fixture, whose FaultyFileServices member `files`
// fails its step-th operation from then on with fault, runs action(fixture) and then
// invariant(fixture). Operations made by the Fixture's constructor are not counted. Ends after
// the first run the fault did not reach, the action having run whole; returns the number of
// runs a fault hit, so a test can show the action was long enough to mean something.
template <typename Fixture, typename Action, typename Invariant>
long for_each_fault_step(Fault fault, Action action, Invariant invariant) {
    constexpr long most_steps = 100000;  // an action that never ends
    for (long step = 1; step <= most_steps; ++step) {
        SCOPED_TRACE(fault_name(fault) + " at step " + std::to_string(step));
        Fixture fixture;
        fixture.files.fail_at(fixture.files.operations() + step, fault);
        action(fixture);
        const bool fired = fixture.files.fired();
        invariant(fixture);
        if (!fired) return step - 1;
    }
    ADD_FAILURE() << "the action was still making operations after " << most_steps << " steps";
    return most_steps;
}

}  // namespace varn::testing
