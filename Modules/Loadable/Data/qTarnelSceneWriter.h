#ifndef qTarnelSceneWriter_h
#define qTarnelSceneWriter_h

#include "qTarnelDataModuleExport.h"

#include <qTarnelFileWriter.h>

/// \brief The writer of the whole scene ("SceneFile"): by the suffix of
/// "fileName", a scene file (".ksdl"), a zipped scene bundle (".ksb") or,
/// for any other name, a data-bundle folder (which must be empty). An image
/// under "screenShot" is kept as the scene's screenshot (and as the
/// bundle's thumbnail).
class QTARNELDATAMODULE_EXPORT qTarnelSceneWriter : public qTarnelFileWriter
{
  Q_OBJECT
public:
  typedef qTarnelFileWriter Superclass;
  explicit qTarnelSceneWriter(QObject* parent = nullptr);
  ~qTarnelSceneWriter() override;

  QString description() const override;
  qTarnelIO::IOFileType fileType() const override;
  /// True for a scene.
  bool canWriteObject(vtkObject* object) const override;
  /// "KSDL Scene (.ksdl)", "KSDL Scene Bundle (.ksb)", "Tarnel Data Bundle (*)".
  QStringList extensions(vtkObject* object) const override;
  bool write(const qTarnelIO::IOProperties& properties) override;

  bool writeToKSDL(const qTarnelIO::IOProperties& properties);
  bool writeToKSB(const qTarnelIO::IOProperties& properties);
  bool writeToDirectory(const qTarnelIO::IOProperties& properties);

private:
  Q_DISABLE_COPY(qTarnelSceneWriter);
};

#endif
