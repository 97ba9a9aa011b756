// SPDX-License-Identifier: MIT
#pragma once

namespace quil {

// Registers the builder of every report type built so far.
void RegisterReportBuilders();

} // namespace quil
