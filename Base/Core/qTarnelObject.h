#ifndef qTarnelObject_h
#define qTarnelObject_h

#include "qTarnelBaseQTCoreExport.h"

#include <QScopedPointer>

class qTarnelObjectPrivate;
class vtkKSDLScene;

/// \brief Mix-in that holds the current scene (not a QObject).
///
/// The scene is held by a counted reference, released when it is replaced
/// or when the object goes. Readers, writers, module panels and many widgets
/// derive from it; classes that reach it through several bases derive from
/// it virtually so that they hold one scene.
class QTARNELBASEQTCORE_EXPORT qTarnelObject
{
public:
  qTarnelObject();
  virtual ~qTarnelObject();

  /// Holds \a scene; does nothing when it is the scene already held.
  /// Subclasses override it to react to a scene change.
  virtual void setKSDLScene(vtkKSDLScene* scene);
  /// The held scene, or null.
  vtkKSDLScene* ksdlScene() const;

protected:
  QScopedPointer<qTarnelObjectPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelObject);
  Q_DISABLE_COPY(qTarnelObject);
};

#endif
