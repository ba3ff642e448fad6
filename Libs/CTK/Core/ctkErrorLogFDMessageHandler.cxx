/*
 * Puts pipes in place of descriptors 1 and 2 and reads them on a thread of its own, which cuts the
 * bytes into lines and hands them to handleMessage(). Echoes go to the duplicates kept by the base
 * class, so they do not come back through the pipes. A third pipe only wakes the thread when it
 * has to stop. Disabling follows a fixed order: flush, restore the descriptors, signal the thread,
 * join it, then close the pipes. The pending text belongs to the reader while it runs and is
 * touched elsewhere only after the join.
 */
#include "ctkErrorLogFDMessageHandler.h"

#include <cerrno>
#include <cstdio>
#include <string>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace
{
/// One captured descriptor: the pipe that replaces it and the original.
struct CapturedDescriptor
{
  int Target = -1;     // 1 or 2
  int Saved = -1;      // the original, to put back
  int ReadEnd = -1;    // read by the thread
  // Kept as bytes and decoded only with its whole line, so a multi-byte character split between
  // two reads is not damaged.
  std::string Pending; // unfinished line
  bool StandardError = false;
};

bool capture(CapturedDescriptor& captured, int target)
{
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0)
  {
    return false;
  }
  captured.Target = target;
  captured.StandardError = (target == STDERR_FILENO);
  captured.Saved = ::fcntl(target, F_DUPFD_CLOEXEC, 3);
  // The copy dup2() makes does not inherit close-on-exec, so child processes write into the pipe
  // as well. The extra write end is closed below: left open, it would keep the reader from ever
  // seeing the end of the pipe.
  if (captured.Saved < 0 || ::dup2(ends[1], target) < 0)
  {
    ::close(ends[0]);
    ::close(ends[1]);
    if (captured.Saved >= 0)
    {
      ::close(captured.Saved);
    }
    captured.Saved = -1;
    return false;
  }
  ::close(ends[1]);
  captured.ReadEnd = ends[0];
  return true;
}

// Putting the original back also closes this process's write end of the pipe. Saved becomes -1, so
// a second call does nothing.
void release(CapturedDescriptor& captured)
{
  if (captured.Saved >= 0)
  {
    ::dup2(captured.Saved, captured.Target);
    ::close(captured.Saved);
  }
  captured.Saved = -1;
}
} // namespace

class ctkErrorLogFDMessageHandlerPrivate
{
public:
  explicit ctkErrorLogFDMessageHandlerPrivate(ctkErrorLogFDMessageHandler* handler)
    : Handler(handler)
  {
  }

  void run();
  /// Reads what is available; false at the end of the pipe.
  bool readFrom(CapturedDescriptor& captured);
  void deliver(CapturedDescriptor& captured, bool all);

  ctkErrorLogFDMessageHandler* Handler;
  // Index 0 is standard output and index 1 standard error, as setEnabledInternal() fills them.
  CapturedDescriptor Descriptors[2];
  int StopPipe[2] = { -1, -1 };
  std::thread Reader;
};

void ctkErrorLogFDMessageHandlerPrivate::deliver(CapturedDescriptor& captured, bool all)
{
  std::string complete;
  if (all)
  {
    complete.swap(captured.Pending);
  }
  else
  {
    // With "a\nb\nc" pending, the last break is at 3: "a\nb" is delivered as one message and "c"
    // stays pending.
    const size_t lastBreak = captured.Pending.rfind('\n');
    if (lastBreak == std::string::npos)
    {
      return;
    }
    complete = captured.Pending.substr(0, lastBreak);
    captured.Pending.erase(0, lastBreak + 1);
  }
  // Breaks at the end are stripped and inner ones kept; output made only of line breaks therefore
  // yields no message.
  while (!complete.empty() && (complete.back() == '\n' || complete.back() == '\r'))
  {
    complete.pop_back();
  }
  if (complete.empty())
  {
    return;
  }
  // The thread identifier is that of the reader, as a pipe does not tell which thread or process
  // wrote the text.
  this->Handler->handleMessage(ctkErrorLogAbstractMessageHandler::currentThreadId(),
    captured.StandardError ? ctkErrorLogLevel::Error : ctkErrorLogLevel::Info, ctkErrorLogFDMessageHandler::HandlerName,
    ctkErrorLogContext(), QString::fromLocal8Bit(complete.c_str()), captured.StandardError);
}

bool ctkErrorLogFDMessageHandlerPrivate::readFrom(CapturedDescriptor& captured)
{
  char buffer[4096];
  const ssize_t count = ::read(captured.ReadEnd, buffer, sizeof(buffer));
  if (count > 0)
  {
    captured.Pending.append(buffer, static_cast<size_t>(count));
    this->deliver(captured, false);
    return true;
  }
  // An interrupted or empty read is not the end of the pipe, so the descriptor stays in use.
  if (count < 0 && (errno == EINTR || errno == EAGAIN))
  {
    return true;
  }
  return false;
}

void ctkErrorLogFDMessageHandlerPrivate::run()
{
  bool open[2] = { true, true };
  while (open[0] || open[1])
  {
    pollfd fds[3];
    fds[0] = { this->Descriptors[0].ReadEnd, static_cast<short>(open[0] ? POLLIN : 0), 0 };
    fds[1] = { this->Descriptors[1].ReadEnd, static_cast<short>(open[1] ? POLLIN : 0), 0 };
    fds[2] = { this->StopPipe[0], POLLIN, 0 };
    if (::poll(fds, 3, -1) < 0)
    {
      if (errno == EINTR)
      {
        continue;
      }
      break;
    }
    for (int i = 0; i < 2; ++i)
    {
      // A hang-up is also answered with a read: when nothing is left, it returns 0 and marks the
      // descriptor as finished.
      if (open[i] && (fds[i].revents & (POLLIN | POLLHUP | POLLERR)))
      {
        open[i] = this->readFrom(this->Descriptors[i]);
      }
    }
    if (fds[2].revents & (POLLIN | POLLHUP))
    {
      break;
    }
  }
  // Stopping: what is already in the pipes is read without waiting (a child
  // that inherited a descriptor may keep the pipe open for long).
  for (CapturedDescriptor& captured : this->Descriptors)
  {
    // Without O_NONBLOCK the loop below would wait for more data once the pipe is empty; with it,
    // read() fails and the loop ends.
    const int flags = ::fcntl(captured.ReadEnd, F_GETFL);
    ::fcntl(captured.ReadEnd, F_SETFL, flags | O_NONBLOCK);
    char buffer[4096];
    ssize_t count = 0;
    while ((count = ::read(captured.ReadEnd, buffer, sizeof(buffer))) > 0)
    {
      captured.Pending.append(buffer, static_cast<size_t>(count));
    }
    this->deliver(captured, true);
  }
}

const QString ctkErrorLogFDMessageHandler::HandlerName = QStringLiteral("FD");

//-----------------------------------------------------------------------------
ctkErrorLogFDMessageHandler::ctkErrorLogFDMessageHandler(QObject* parent)
  : Superclass(parent)
  , d_ptr(new ctkErrorLogFDMessageHandlerPrivate(this))
{
}

ctkErrorLogFDMessageHandler::~ctkErrorLogFDMessageHandler()
{
  // Has to happen in this class: in the base destructor the override of setEnabledInternal() is
  // gone, and destroying a std::thread that is still joinable ends the process.
  this->setEnabled(false);
}

QString ctkErrorLogFDMessageHandler::handlerName() const
{
  return HandlerName;
}

void ctkErrorLogFDMessageHandler::setEnabledInternal(bool value)
{
  Q_D(ctkErrorLogFDMessageHandler);
  // Text still buffered by the C library goes to the side it was written for: to the old output
  // when enabling, into the pipe, and so into the log, when disabling.
  std::fflush(stdout);
  std::fflush(stderr);
  if (value)
  {
    ctkErrorLogAbstractMessageHandler::keepTerminalDescriptors();
    if (::pipe2(d->StopPipe, O_CLOEXEC) != 0)
    {
      return;
    }
    if (!capture(d->Descriptors[0], STDOUT_FILENO))
    {
      return;
    }
    if (!capture(d->Descriptors[1], STDERR_FILENO))
    {
      // Standard output is given back, so that one stream is not captured without the other.
      release(d->Descriptors[0]);
      return;
    }
    // Started last, because run() polls both read ends and the stop pipe from its first pass.
    d->Reader = std::thread([d]() { d->run(); });
    return;
  }
  // Restored before the thread is told to stop, so this process adds nothing more to the pipes
  // while they are drained.
  for (CapturedDescriptor& captured : d->Descriptors)
  {
    release(captured);
  }
  if (d->StopPipe[1] >= 0)
  {
    const char stop = 0;
    // The byte is needed because a child process may still hold a write end, in which case the
    // reader would see no end of pipe.
    while (::write(d->StopPipe[1], &stop, 1) < 0 && errno == EINTR)
    {
    }
  }
  if (d->Reader.joinable())
  {
    // The descriptors below may be closed only after the thread has finished with them. Messages
    // it emits for a model on another thread are queued there, and arrive when that thread's event
    // loop runs.
    d->Reader.join();
  }
  for (CapturedDescriptor& captured : d->Descriptors)
  {
    if (captured.ReadEnd >= 0)
    {
      ::close(captured.ReadEnd);
    }
    captured.ReadEnd = -1;
    captured.Pending.clear();
  }
  for (int& end : d->StopPipe)
  {
    if (end >= 0)
    {
      ::close(end);
    }
    end = -1;
  }
}
