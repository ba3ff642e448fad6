#ifndef qTarnelSceneBundleReader_h
#define qTarnelSceneBundleReader_h

#include "qTarnelBaseQTCoreExport.h"
#include "qTarnelFileReader.h"

/// \brief Reader of scene bundles: one archive with a scene file and its data files.
///
/// Reads "fileName" (relative paths against the current folder) into the
/// scene through the scene library, replacing the scene's content when
/// "clear" is true and adding to it otherwise (the default). The nodes the
/// bundle added are the loaded nodes. After a successful read the bundle
/// format becomes the application's default scene file type.
class QTARNELBASEQTCORE_EXPORT qTarnelSceneBundleReader : public qTarnelFileReader
{
  Q_OBJECT
public:
  typedef qTarnelFileReader Superclass;
  explicit qTarnelSceneBundleReader(QObject* parent = nullptr);
  ~qTarnelSceneBundleReader() override;

  QString description() const override;
  qTarnelIO::IOFileType fileType() const override;
  QStringList extensions() const override;
  bool load(const qTarnelIO::IOProperties& properties) override;

private:
  Q_DISABLE_COPY(qTarnelSceneBundleReader);
};

#endif
