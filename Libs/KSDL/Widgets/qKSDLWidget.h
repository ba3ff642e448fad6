#ifndef qKSDLWidget_h
#define qKSDLWidget_h

#include "qKSDLWidgetsExport.h"

#include <QIcon>
#include <QPixmap>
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
  Q_CLASSINFO("StaticMethods", "preInitializeApplication, postInitializeApplication, pixmapFromIcon")
public:
  typedef QWidget Superclass;
  explicit qKSDLWidget(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
  ~qKSDLWidget() override;

  /// The scene held (null at first).
  Q_INVOKABLE vtkKSDLScene* ksdlScene() const;

  /// Sets the default OpenGL surface format of every view of the process
  /// (profile from TARNEL_OPENGL_PROFILE, no multisampling) and the
  /// application attributes shared contexts and high-resolution displays
  /// need. To be called before the QApplication is constructed.
  Q_INVOKABLE static void preInitializeApplication();
  /// Called at the end of the application's pre-initialisation; does nothing.
  Q_INVOKABLE static void postInitializeApplication();
  /// The icon's pixmap (normal mode, off state) at its first available size;
  /// a null pixmap when the icon has no sizes.
  Q_INVOKABLE static QPixmap pixmapFromIcon(const QIcon& icon);
  /// UTF-8 decoding of \a text; a null string for a null pointer.
  static QString safeQStringFromUtf8Ptr(const char* text);

public Q_SLOTS:
  /// Stores \a newScene (registering it, releasing the old one) and then
  /// emits ksdlSceneChanged; nothing when it is the scene already held.
  virtual void setKSDLScene(vtkKSDLScene* newScene);

Q_SIGNALS:
  void ksdlSceneChanged(vtkKSDLScene*);

protected:
  QScopedPointer<qKSDLWidgetPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qKSDLWidget);
  Q_DISABLE_COPY(qKSDLWidget);
};

#endif
