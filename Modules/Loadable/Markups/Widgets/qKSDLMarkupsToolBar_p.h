#ifndef qKSDLMarkupsToolBar_p_h
#define qKSDLMarkupsToolBar_p_h

// Not part of the interface: the private part of qKSDLMarkupsToolBar.

#include "qKSDLMarkupsToolBar.h"

#include <ctkVTKObject.h>

#include <vtkSmartPointer.h>
#include <vtkWeakPointer.h>

#include <QObject>
#include <QPointer>

class QAction;
class QPushButton;
class qKSDLNodeComboBox;
class qTarnelMarkupsPlaceWidget;
class vtkTarnelMarkupsLogic;

class qKSDLMarkupsToolBarPrivate : public QObject
{
  Q_OBJECT
  QVTK_OBJECT
  Q_DECLARE_PUBLIC(qKSDLMarkupsToolBar);

public:
  qKSDLMarkupsToolBarPrivate(qKSDLMarkupsToolBar& object);
  void init();
  /// The "Markups" module logic of the application logic, or null.
  vtkTarnelMarkupsLogic* markupsLogic() const;
  QPushButton* moduleButton(const QString& moduleName);

  qKSDLMarkupsToolBar* q_ptr;
  qKSDLNodeComboBox* MarkupsNodeSelector = nullptr;
  QAction* NodeSelectorAction = nullptr;
  qTarnelMarkupsPlaceWidget* MarkupsPlaceWidget = nullptr;

public Q_SLOTS:
  void updateWidgetFromKSDL();
  void onSetModule(const QString& moduleName);
};

#endif
