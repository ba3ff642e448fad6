#ifndef qTarnelTextsReader_h
#define qTarnelTextsReader_h

#include "qTarnelTextsModuleExport.h"

#include <qTarnelFileReader.h>

/// \brief Reader of the "TextFile" type: a plain text, XML or JSON file into
/// one text node, named after the file, whose text storage node remembers
/// the file. A file that cannot be read adds nothing to the scene; the
/// reasons are in the user messages.
class QTARNELTEXTSMODULE_EXPORT qTarnelTextsReader : public qTarnelFileReader
{
  Q_OBJECT
public:
  typedef qTarnelFileReader Superclass;
  explicit qTarnelTextsReader(QObject* parent = nullptr);
  ~qTarnelTextsReader() override;

  QString description() const override;
  qTarnelIO::IOFileType fileType() const override;
  QStringList extensions() const override;
  bool load(const qTarnelIO::IOProperties& properties) override;

private:
  Q_DISABLE_COPY(qTarnelTextsReader);
};

#endif
