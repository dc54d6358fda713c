/*
 * Points the descriptors of standard output and error at two temporary files while the work runs,
 * then puts them back and reads the files. The swap is for the whole process, so output from other
 * threads is caught as well.
 */
#include "CapturedOutput.h"

#include <unistd.h>

namespace {

QByteArray contentOf(std::FILE* file) {
    QByteArray content;
    const int fd = fileno(file);
    ::lseek(fd, 0, SEEK_SET);
    char buffer[4096];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
        content.append(buffer, n);
    return content;
}

} // namespace

CapturedOutput::CapturedOutput() : m_outFile(std::tmpfile()), m_errFile(std::tmpfile()) {}

CapturedOutput::~CapturedOutput() {
    if (m_outFile)
        std::fclose(m_outFile);
    if (m_errFile)
        std::fclose(m_errFile);
}

int CapturedOutput::run(const std::function<int()>& work) {
    m_out.clear();
    m_err.clear();
    // Without both files the work still runs, but uncaught, and out() and err() stay empty.
    if (!m_outFile || !m_errFile)
        return work();
    // Text buffered earlier must reach the real streams before the swap.
    std::fflush(stdout);
    std::fflush(stderr);
    const int savedOut = ::dup(STDOUT_FILENO);
    const int savedErr = ::dup(STDERR_FILENO);
    // The files serve every run, so the previous run's text is cut off first.
    for (std::FILE* file : {m_outFile, m_errFile}) {
        (void)::ftruncate(fileno(file), 0);
        ::lseek(fileno(file), 0, SEEK_SET);
    }
    ::dup2(fileno(m_outFile), STDOUT_FILENO);
    ::dup2(fileno(m_errFile), STDERR_FILENO);
    const int result = work();
    // Flushed before the descriptors go back, or buffered messages would miss the capture.
    std::fflush(stdout);
    std::fflush(stderr);
    ::dup2(savedOut, STDOUT_FILENO);
    ::dup2(savedErr, STDERR_FILENO);
    ::close(savedOut);
    ::close(savedErr);
    m_out = contentOf(m_outFile);
    m_err = contentOf(m_errFile);
    return result;
}
