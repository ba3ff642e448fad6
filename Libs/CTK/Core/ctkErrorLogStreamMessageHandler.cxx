#include "ctkErrorLogStreamMessageHandler.h"

#include <iostream>
#include <memory>
#include <mutex>
#include <streambuf>
#include <string>

namespace
{
/// A stream buffer that hands complete lines to the handler.
class ctkLineStreamBuffer : public std::streambuf
{
public:
  ctkLineStreamBuffer(ctkErrorLogStreamMessageHandler* handler, bool standardError)
    : Handler(handler)
    , StandardError(standardError)
  {
  }

  /// Delivers what is left (an unfinished line included).
  void flushAll()
  {
    std::string pending;
    {
      std::lock_guard<std::mutex> lock(this->Mutex);
      pending.swap(this->Buffer);
    }
    this->deliver(pending);
  }

protected:
  int_type overflow(int_type character) override
  {
    if (traits_type::eq_int_type(character, traits_type::eof()))
    {
      return traits_type::not_eof(character);
    }
    const char c = traits_type::to_char_type(character);
    this->xsputn(&c, 1);
    return character;
  }

  std::streamsize xsputn(const char* text, std::streamsize count) override
  {
    std::string complete;
    {
      std::lock_guard<std::mutex> lock(this->Mutex);
      this->Buffer.append(text, static_cast<size_t>(count));
      const size_t lastBreak = this->Buffer.rfind('\n');
      if (lastBreak != std::string::npos)
      {
        complete = this->Buffer.substr(0, lastBreak);
        this->Buffer.erase(0, lastBreak + 1);
      }
      else
      {
        return count;
      }
    }
    this->deliver(complete);
    return count;
  }

  // std::cerr flushes after every insertion: a flush does not end a line.
  int sync() override { return 0; }

private:
  void deliver(const std::string& text)
  {
    if (text.empty())
    {
      return;
    }
    this->Handler->handleMessage(ctkErrorLogAbstractMessageHandler::currentThreadId(),
      this->StandardError ? ctkErrorLogLevel::Error : ctkErrorLogLevel::Info,
      ctkErrorLogStreamMessageHandler::HandlerName, ctkErrorLogContext(), QString::fromLocal8Bit(text.c_str()),
      this->StandardError);
  }

  ctkErrorLogStreamMessageHandler* Handler;
  bool StandardError;
  std::mutex Mutex;
  std::string Buffer;
};
} // namespace

class ctkErrorLogStreamMessageHandlerPrivate
{
public:
  std::unique_ptr<ctkLineStreamBuffer> OutputBuffer;
  std::unique_ptr<ctkLineStreamBuffer> ErrorBuffer;
  std::streambuf* SavedOutput = nullptr;
  std::streambuf* SavedError = nullptr;
};

const QString ctkErrorLogStreamMessageHandler::HandlerName = QStringLiteral("Stream");

//-----------------------------------------------------------------------------
ctkErrorLogStreamMessageHandler::ctkErrorLogStreamMessageHandler(QObject* parent)
  : Superclass(parent)
  , d_ptr(new ctkErrorLogStreamMessageHandlerPrivate)
{
}

ctkErrorLogStreamMessageHandler::~ctkErrorLogStreamMessageHandler()
{
  this->setEnabled(false);
}

QString ctkErrorLogStreamMessageHandler::handlerName() const
{
  return HandlerName;
}

void ctkErrorLogStreamMessageHandler::setEnabledInternal(bool value)
{
  Q_D(ctkErrorLogStreamMessageHandler);
  if (value)
  {
    std::cout.flush();
    std::cerr.flush();
    d->OutputBuffer.reset(new ctkLineStreamBuffer(this, false));
    d->ErrorBuffer.reset(new ctkLineStreamBuffer(this, true));
    d->SavedOutput = std::cout.rdbuf(d->OutputBuffer.get());
    d->SavedError = std::cerr.rdbuf(d->ErrorBuffer.get());
  }
  else
  {
    if (d->SavedOutput)
    {
      std::cout.rdbuf(d->SavedOutput);
    }
    if (d->SavedError)
    {
      std::cerr.rdbuf(d->SavedError);
    }
    d->SavedOutput = nullptr;
    d->SavedError = nullptr;
    if (d->OutputBuffer)
    {
      d->OutputBuffer->flushAll();
    }
    if (d->ErrorBuffer)
    {
      d->ErrorBuffer->flushAll();
    }
    d->OutputBuffer.reset();
    d->ErrorBuffer.reset();
  }
}
