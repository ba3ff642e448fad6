#ifndef qTarnelSceneReader_h
#define qTarnelSceneReader_h

#include "qTarnelDataModuleExport.h"

#include <qTarnelFileReader.h>

#include <QScopedPointer>

class qTarnelSceneReaderPrivate;
class vtkKSDLAbstractLogic;

/// \brief Reader of scene files (".ksdl", "SceneFile" type): the file
/// replaces the scene ("clear" true) or its nodes are added to it. A file
/// saved by another application, by a newer version or with extensions that
/// are not installed now is reported in the reader's messages.
class QTARNELDATAMODULE_EXPORT qTarnelSceneReader : public qTarnelFileReader
{
  Q_OBJECT
public:
  typedef qTarnelFileReader Superclass;
  /// \a camerasLogic: the logic of the Cameras module (kept, may be null).
  explicit qTarnelSceneReader(vtkKSDLAbstractLogic* camerasLogic = nullptr, QObject* parent = nullptr);
  ~qTarnelSceneReader() override;

  QString description() const override;
  qTarnelIO::IOFileType fileType() const override;
  qTarnelIOOptions* options() const override;
  QStringList extensions() const override;
  bool load(const qTarnelIO::IOProperties& properties) override;

protected:
  QScopedPointer<qTarnelSceneReaderPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelSceneReader);
  Q_DISABLE_COPY(qTarnelSceneReader);
};

#endif
