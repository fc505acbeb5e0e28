// DataFormParts: what a data window uses of the application's core: the front end for its
// questions and messages, the measuring window's registry (a real-time window measures through
// it), the progress logic that reads a window being filled, and the temperature unit.
#pragma once

class ApplicationStatus;
class Frontend;
class MeasurementRequester;
class ProgressLogic;
class TempModeSetting;

struct DataFormParts {
    Frontend& frontend;
    MeasurementRequester& measuring;
    ProgressLogic& progress;
    const TempModeSetting& temp_unit;
};

// The parts of the core a data window is given.
DataFormParts DataFormPartsOf(ApplicationStatus& app, Frontend& frontend);
