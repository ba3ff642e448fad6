#ifndef qKSDLWidget_h
#define qKSDLWidget_h

#include "qKSDLWidgetsExport.h"

#include <QWidget>

class vtkKSDLScene;
class qKSDLWidgetPrivate;

/// \brief Base of the widgets that work on a scene.
///
/// The widget holds its scene by a counted reference, released when the
/// widget goes or another scene is set.
class QKSDLWIDGETS_EXPORT qKSDLWidget : public QWidget
{
  Q_OBJECT
public:
  typedef QWidget Superclass;
  explicit qKSDLWidget(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
  ~qKSDLWidget() override;

  /// The scene held (null at first).
  Q_INVOKABLE vtkKSDLScene* ksdlScene() const;

public Q_SLOTS:
  /// Stores \a scene and emits ksdlSceneChanged; nothing when it is the
  /// scene already held.
  virtual void setKSDLScene(vtkKSDLScene* scene);

Q_SIGNALS:
  void ksdlSceneChanged(vtkKSDLScene*);

protected:
  QScopedPointer<qKSDLWidgetPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qKSDLWidget);
  Q_DISABLE_COPY(qKSDLWidget);
};

#endif
