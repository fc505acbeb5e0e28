// Why an output file could not be written, as every writer of the program reports it (the data
// file save, the report, print to a PDF file, the command line's outputs and standard output).
#pragma once

enum class OutputProblem : int {
    None = 0,
    SameAsInput,    // the output is the file being read (also through a link)
    IsFolder,       // the name is a folder
    FolderMissing,  // the folder to write in does not exist
    NoPermission,   // no permission to write there
    ReadOnly,       // a read-only file system
    DiskFull,       // no space left on the disk
    TooLarge,       // beyond the size this process may write (a file-size limit)
    OutputClosed,   // the reader of a pipe has gone
    NotComplete,    // what was written does not read back whole
    NoReader,       // a FIFO that no program reads from
    Other,          // anything else: the system's own words go with it
};

// A writer's failure: the problem and the system's error number behind it (0 when none).
struct OutputFailure {
    OutputProblem problem = OutputProblem::None;
    int error_number = 0;
};
