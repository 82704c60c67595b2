#pragma once
// Test fixtures for code that runs on the control model (#include "support/forms_fixture.h").
//
//   ScriptedSession  a FixedClock and a ScriptedHost wired to fail the running test on any
//                    message box, input box or modal form that nothing was queued for; build
//                    an Application (or a tav::Program) on top of its clock and host.
//   ScriptedTest     a gtest fixture holding a ScriptedSession; at the end of each test it also
//                    fails when queued answers, inputs or steps were left unused (a test that
//                    queues an answer expects the message box to come).
//   FormsTest        ScriptedTest with a plain forms::Application.
//
// A fixture for the whole program derives from ScriptedTest and builds its Program from
// `clock` and `host`.

#include <gtest/gtest.h>

#include <string>

#include "platform/forms/forms.h"
#include "platform/system/clock.h"

namespace tav::test {

// Thursday 14 May 2026, 14:35:00.
inline sys::DateTime defaultTestTime() { return sys::DateTime{2026, 5, 14, 14, 35, 0, 0}; }

struct ScriptedSession {
    sys::FixedClock clock{defaultTestTime()};
    forms::ScriptedHost host;

    ScriptedSession() {
        host.onUnexpected = [](const std::string& what) { ADD_FAILURE() << "Unexpected: " << what; };
    }

    // Fails the running test for every queued answer, input or step nobody used.
    void expectQueuesUsed() const {
        EXPECT_EQ(host.pendingAnswers(), 0u) << "queued message box answers were not used";
        EXPECT_EQ(host.pendingInputs(), 0u) << "queued input box answers were not used";
        EXPECT_EQ(host.pendingModalSteps(), 0u) << "queued modal steps were not used";
        EXPECT_EQ(host.pendingPumpSteps(), 0u) << "queued pump steps were not used";
    }

    // The last message box shown (fails the test when there was none).
    const forms::MessageRequest& lastMessage() const {
        static const forms::MessageRequest none;
        const auto* m = host.lastMessage();
        if (!m) {
            ADD_FAILURE() << "no message box was shown";
            return none;
        }
        return *m;
    }
};

class ScriptedTest : public ::testing::Test, public ScriptedSession {
protected:
    void TearDown() override { expectQueuesUsed(); }
};

class FormsTest : public ScriptedTest {
protected:
    forms::Application app{clock, host};
};

}  // namespace tav::test
