#pragma once
// The worker's procedure: one conversation with the service for the job,
// its result stored and the job-finished flag raised last. It never touches
// the menus.
#include "online/OnlineJobState.h"

void RunOnlineJob(OnlineJobState& state);
