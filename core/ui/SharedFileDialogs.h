// SPDX-License-Identifier: MIT
#pragma once

class QFileDialog;

namespace quil {

// The open and save dialogs a program keeps for the UI port's file requests, each made on its first use.
class SharedFileDialogs
{
public:
    virtual ~SharedFileDialogs() = default;
    virtual QFileDialog* OpenDialog() = 0;
    virtual QFileDialog* SaveDialog() = 0;
};

} // namespace quil
