#ifndef qTarnelTerminologiesReader_h
#define qTarnelTerminologiesReader_h

#include <qTarnelFileReader.h>

#include <QScopedPointer>

class qTarnelTerminologiesReaderPrivate;
class vtkTarnelTerminologiesModuleLogic;

/// \brief Loads terminology and anatomic region context files (JSON) into
/// the terminology logic. A file adds no scene node.
///
/// "*.term.json" files are claimed without being read; other JSON files are
/// claimed when their start refers to the segment or anatomic context schema.
class qTarnelTerminologiesReader : public qTarnelFileReader
{
  Q_OBJECT
public:
  typedef qTarnelFileReader Superclass;
  qTarnelTerminologiesReader(vtkTarnelTerminologiesModuleLogic* logic, QObject* parent = nullptr);
  ~qTarnelTerminologiesReader() override;

  void setTerminologiesLogic(vtkTarnelTerminologiesModuleLogic* logic);
  vtkTarnelTerminologiesModuleLogic* terminologiesLogic() const;

  QString description() const override;
  IOFileType fileType() const override;
  QStringList extensions() const override;
  double canLoadFileConfidence(const QString& fileName) const override;
  bool load(const IOProperties& properties) override;

protected:
  QScopedPointer<qTarnelTerminologiesReaderPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelTerminologiesReader);
  Q_DISABLE_COPY(qTarnelTerminologiesReader);
};

#endif
