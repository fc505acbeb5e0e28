// PanelParts: what the operation panel and its dialogs use of the application's core: the
// published logger information, the temperature unit, the measuring window's registry, the clock
// and the front end for their messages.
#pragma once

class ApplicationStatus;
class Clock;
class Frontend;
class LoggerRecord;
class MeasurementRequester;
class TempModeSetting;

struct PanelParts {
    const LoggerRecord& record;
    const TempModeSetting& temp_unit;
    MeasurementRequester& measuring;
    Clock& clock;
    Frontend& frontend;
};

// The parts of the core a panel is given.
PanelParts PanelPartsOf(ApplicationStatus& app, Frontend& frontend);
