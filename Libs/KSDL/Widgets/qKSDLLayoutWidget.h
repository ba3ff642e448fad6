#ifndef qKSDLLayoutWidget_h
#define qKSDLLayoutWidget_h

#include "qKSDLWidgetsExport.h"

#include <QWidget>

class qKSDLLayoutManager;
class qKSDLLayoutWidgetPrivate;
class vtkKSDLScene;

/// \brief Shows the layout of a scene by itself: a layout manager laying
/// its views out inside this widget.
class QKSDLWIDGETS_EXPORT qKSDLLayoutWidget : public QWidget
{
  Q_OBJECT

public:
  typedef QWidget Superclass;
  explicit qKSDLLayoutWidget(QWidget* parent = nullptr);
  ~qKSDLLayoutWidget() override;

  Q_INVOKABLE qKSDLLayoutManager* layoutManager() const;
  /// Lays the views of \a manager out in this widget; the previous manager
  /// stays a child of the widget.
  Q_INVOKABLE void setLayoutManager(qKSDLLayoutManager* manager);

  vtkKSDLScene* ksdlScene() const;
  int layout() const;

public Q_SLOTS:
  void setKSDLScene(vtkKSDLScene* scene);
  void setLayout(int layout);

protected:
  QScopedPointer<qKSDLLayoutWidgetPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qKSDLLayoutWidget)
  Q_DISABLE_COPY(qKSDLLayoutWidget)
};

#endif
