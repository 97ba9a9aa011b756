// SPDX-License-Identifier: MIT
#pragma once

#include <stdexcept>
#include <string>

namespace quil {

// The download locations' failures, outside the kit's hierarchy. Their texts carry the failure, the
// internet library's error name, the server and its last response.
class ENIL : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

class ENIL_OpenSession : public ENIL
{
public:
    using ENIL::ENIL;
};

class ENIL_OpenService : public ENIL
{
public:
    using ENIL::ENIL;
};

class ENIL_FailDataQuery : public ENIL
{
public:
    using ENIL::ENIL;
};

class ENIL_ReadFile : public ENIL
{
public:
    using ENIL::ENIL;
};

class ENIL_FileNotFound : public ENIL
{
public:
    using ENIL::ENIL;
};

// A downloaded file that does not match the distribution's checksum list; its own text only.
class ENIL_Checksum : public ENIL
{
public:
    using ENIL::ENIL;
};

class ENIL_FTP : public ENIL
{
public:
    using ENIL::ENIL;
};

class ENIL_FTPSetDir : public ENIL_FTP
{
public:
    using ENIL_FTP::ENIL_FTP;
};

class ENIL_FTPOpenFile : public ENIL_FTP
{
public:
    using ENIL_FTP::ENIL_FTP;
};

class ENIL_FTPCloseFile : public ENIL_FTP
{
public:
    using ENIL_FTP::ENIL_FTP;
};

class ENIL_HTTP : public ENIL
{
public:
    using ENIL::ENIL;
};

class ENIL_HTTPOpenFile : public ENIL_HTTP
{
public:
    using ENIL_HTTP::ENIL_HTTP;
};

class ENIL_HTTPSendRequest : public ENIL_HTTP
{
public:
    using ENIL_HTTP::ENIL_HTTP;
};

// A null given to the list of download locations; its own text only.
class IENetList : public ENIL
{
public:
    using ENIL::ENIL;
};

// Plain failures with their own text only.
class ENIL_WriteDestFile : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

class ENIL_FailLoadWININET : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

class ENIL_FailLoadDLLProc : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

} // namespace quil
