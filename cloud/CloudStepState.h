#pragma once

// Value of a step flag of the personal centre's sequences.
enum CloudStepState {
    CloudStepWaiting = 0,
    CloudStepDone = 1,
    CloudStepFailed = 2,
    CloudStepNothingStored = 3, // no archive stored for this model
    CloudStepNetworkError = 4,
};
