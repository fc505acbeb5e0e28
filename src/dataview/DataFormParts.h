// DataFormParts: what a data window uses of the application's core: the front end for its
// questions and messages, the measuring window's registry (a real-time window measures through
// it), the progress logic that reads a window being filled, the temperature unit, and the chain
// of operations (a download's window waits for the end of its download before it closes).
#pragma once

class ApplicationStatus;
class Frontend;
class MeasurementRequester;
class OperationChain;
class ProgressLogic;
class TempModeSetting;

struct DataFormParts {
    Frontend& frontend;
    MeasurementRequester& measuring;
    ProgressLogic& progress;
    const TempModeSetting& temp_unit;
    const OperationChain& chain;
};

// The parts of the core a data window is given.
DataFormParts DataFormPartsOf(ApplicationStatus& app, Frontend& frontend);
