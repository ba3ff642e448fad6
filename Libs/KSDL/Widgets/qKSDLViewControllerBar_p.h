#ifndef qKSDLViewControllerBar_p_h
#define qKSDLViewControllerBar_p_h

#include "qKSDLViewControllerBar.h"

#include <ctkVTKObject.h>

#include <vtkWeakPointer.h>

#include <QColor>
#include <QIcon>
#include <QObject>

class QHBoxLayout;
class QVBoxLayout;
class ctkPopupWidget;

class QKSDLWIDGETS_EXPORT qKSDLViewControllerBarPrivate : public QObject
{
  Q_OBJECT
  QVTK_OBJECT
  Q_DECLARE_PUBLIC(qKSDLViewControllerBar);

protected:
  qKSDLViewControllerBar* const q_ptr;

public:
  typedef QObject Superclass;
  explicit qKSDLViewControllerBarPrivate(qKSDLViewControllerBar& object);
  ~qKSDLViewControllerBarPrivate() override;

  bool eventFilter(QObject* object, QEvent* event) override;
  virtual void init();
  virtual void setColor(QColor color);
  virtual QColor color() const;
  virtual void setupPopupUi();
  /// Makes the popup's contents, once, when first needed: the user reaches
  /// the popup (the pin button), the popup becomes a panel, or a method of
  /// the controller works on its contents.
  void ensurePopupUi();
  /// The contents of the popup that a controller makes when first needed
  /// (none here: a controller whose setupPopupUi() makes them all).
  virtual void buildPopupUi();

  vtkWeakPointer<vtkKSDLAbstractViewNode> ViewNode;
  QToolButton* PinButton = nullptr;
  QLabel* ViewLabel = nullptr;
  QToolButton* MaximizeViewButton = nullptr;
  ctkPopupWidget* PopupWidget = nullptr;
  QWidget* BarWidget = nullptr;
  QHBoxLayout* BarLayout = nullptr;
  QVBoxLayout* ControllerLayout = nullptr;
  qKSDLViewControllerBar::LayoutBehavior LayoutBehavior = qKSDLViewControllerBar::Popup;
  QColor BarColor;
  QIcon ViewMaximizeIcon;
  QIcon ViewRestoreIcon;
  bool ShowMaximizeViewButton = true;
  bool PopupUiBuilt = false;
};

#endif
