// The text of trace/sinks.h, which every trace wrapper holds.
#pragma once

extern const char kTraceSinksText[];
