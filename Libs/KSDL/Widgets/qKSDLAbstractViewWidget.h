#ifndef qKSDLAbstractViewWidget_h
#define qKSDLAbstractViewWidget_h

#include "qKSDLWidget.h"

#include <QColor>

class qKSDLViewControllerBar;
class vtkKSDLAbstractLogic;
class vtkKSDLAbstractViewNode;

/// \brief Base of the widgets a layout places in its cells: a controller
/// bar, an inner view and the view node both show.
class QKSDLWIDGETS_EXPORT qKSDLAbstractViewWidget : public qKSDLWidget
{
  Q_OBJECT
  Q_PROPERTY(QString viewLabel READ viewLabel WRITE setViewLabel)
  Q_PROPERTY(QColor viewColor READ viewColor WRITE setViewColor)
public:
  typedef qKSDLWidget Superclass;
  explicit qKSDLAbstractViewWidget(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
  ~qKSDLAbstractViewWidget() override;

  Q_INVOKABLE virtual qKSDLViewControllerBar* controllerWidget() const = 0;
  Q_INVOKABLE virtual vtkKSDLAbstractViewNode* ksdlAbstractViewNode() const = 0;
  /// The logic of the view (null by default).
  Q_INVOKABLE virtual vtkKSDLAbstractLogic* logic() const;
  Q_INVOKABLE virtual QWidget* viewWidget() const = 0;
  /// Label and color of the view node (warnings and fallbacks without one).
  Q_INVOKABLE virtual QString viewLabel() const;
  Q_INVOKABLE virtual void setViewLabel(const QString& label);
  Q_INVOKABLE virtual QColor viewColor() const;
  Q_INVOKABLE virtual void setViewColor(const QColor& color);

public Q_SLOTS:
  virtual void setKSDLAbstractViewNode(vtkKSDLAbstractViewNode* node) = 0;
  /// pauseRender() when \a pause, resumeRender() otherwise.
  virtual void setRenderPaused(bool pause);
  /// Counted pause/resume of the inner view when it is a VTK view.
  virtual void pauseRender();
  virtual void resumeRender();

private:
  Q_DISABLE_COPY(qKSDLAbstractViewWidget);
};

#endif
