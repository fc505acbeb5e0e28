// WaitServingEvents: the responsive millisecond wait the logger's exchanges and the device watch
// use: it returns after at least the asked time on the clock's tick and serves every event that
// comes meanwhile (a timer tick, a click, bytes on the port).
#pragma once

#include <cstdint>

class Clock;

// Returns after at least ms milliseconds on the tick counter, processing pending events all the
// while (at least once, even for 0). Correct across the wrap of the 32-bit tick.
void WaitServingEvents(Clock& clock, std::int32_t ms);
