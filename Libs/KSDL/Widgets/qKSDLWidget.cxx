/*
 * Holds the scene that derived widgets work on and announces its replacement, and gathers static
 * helpers for application start-up, icons and text. The start-up helper sets process-wide Qt state
 * and uses no widget.
 */
#include "qKSDLWidget.h"

#include <vtkKSDLScene.h>
#include <QVTKOpenGLNativeWidget.h>

#include <QApplication>
#include <QSurfaceFormat>
#include <QtGlobal>
#include <vtkSmartPointer.h>

class qKSDLWidgetPrivate
{
public:
  vtkSmartPointer<vtkKSDLScene> Scene;
};

//-----------------------------------------------------------------------------
qKSDLWidget::qKSDLWidget(QWidget* parent, Qt::WindowFlags flags)
  : QWidget(parent, flags)
  , d_ptr(new qKSDLWidgetPrivate)
{
}

//-----------------------------------------------------------------------------
qKSDLWidget::~qKSDLWidget() = default;

//-----------------------------------------------------------------------------
void qKSDLWidget::setKSDLScene(vtkKSDLScene* newScene)
{
  Q_D(qKSDLWidget);
  if (newScene == d->Scene)
  {
    return;
  }
  // Stored before the signal, so that a slot calling ksdlScene() gets the new scene.
  d->Scene = newScene;
  emit ksdlSceneChanged(newScene);
}

//-----------------------------------------------------------------------------
vtkKSDLScene* qKSDLWidget::ksdlScene() const
{
  Q_D(const qKSDLWidget);
  return d->Scene;
}

//-----------------------------------------------------------------------------
void qKSDLWidget::preInitializeApplication()
{
  QSurfaceFormat format = QVTKOpenGLNativeWidget::defaultFormat(false);
  const char* variableName = "TARNEL_OPENGL_PROFILE";
  // An unset variable gives an empty string and so keeps the default. Lower-casing makes the match
  // ignore case: "Core" selects the core profile.
  const QString profile = QString::fromLocal8Bit(qgetenv(variableName).constData()).toLower();
  if (profile.isEmpty() || profile == "default")
  {
    // keep the profile VTK asks for
  }
  else if (profile == "no")
  {
    format.setProfile(QSurfaceFormat::NoProfile);
  }
  else if (profile == "core")
  {
    format.setProfile(QSurfaceFormat::CoreProfile);
  }
  else if (profile == "compatibility")
  {
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
  }
  else
  {
    // An unknown value is reported and the profile VTK asks for stays in use. The temporary byte
    // array lives until the call ends, so its pointer is valid for the message.
    qCritical(
      "Invalid OpenGL profile option '%s' set in %s. Valid options are: 'default', 'no', 'core', 'compatibility'.",
      profile.toLocal8Bit().constData(), variableName);
  }
  format.setSamples(0);
  // Set last, since Qt copies the format: changes made to it afterwards would have no effect.
  QSurfaceFormat::setDefaultFormat(format);

  QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling, true);
  QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps, true);
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts, true);
}

//-----------------------------------------------------------------------------
void qKSDLWidget::postInitializeApplication() {}

//-----------------------------------------------------------------------------
QPixmap qKSDLWidget::pixmapFromIcon(const QIcon& icon)
{
  const QList<QSize> sizes = icon.availableSizes(QIcon::Normal, QIcon::Off);
  // The list must not be empty when first() is called.
  if (sizes.isEmpty())
  {
    return QPixmap();
  }
  return icon.pixmap(sizes.first(), QIcon::Normal, QIcon::Off);
}

//-----------------------------------------------------------------------------
QString qKSDLWidget::safeQStringFromUtf8Ptr(const char* text)
{
  // Empty text gives an empty string that is not null, so isNull() still tells it from a null
  // pointer.
  return text ? QString::fromUtf8(text) : QString();
}
