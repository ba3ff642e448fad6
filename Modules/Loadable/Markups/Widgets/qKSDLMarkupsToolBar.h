#ifndef qKSDLMarkupsToolBar_h
#define qKSDLMarkupsToolBar_h

#include "qTarnelMarkupsModuleWidgetsExport.h"

#include <ctkVTKObject.h>

#include <qTarnelInteractionToolBar.h>

#include <QScopedPointer>

class qKSDLMarkupsToolBarPrivate;
class vtkKSDLInteractionNode;
class vtkKSDLMarkupsNode;
class vtkKSDLNode;
class vtkKSDLScene;
class vtkKSDLSelectionNode;
class vtkTarnelApplicationLogic;

/// \brief The main window's markups tool bar: a create button per registered
/// markups type, the active markups node selector, the place widget and a
/// button opening the Markups module; Ctrl+Shift+A makes a new node of the
/// active node's type and places into it, Ctrl+Shift+T toggles placing
/// several points, Ctrl+Shift+Space toggles place mode. The selector
/// follows the selection node's active place node and sets it.
class QTARNELMARKUPSMODULEWIDGETS_EXPORT qKSDLMarkupsToolBar : public qTarnelInteractionToolBar
{
  Q_OBJECT
  QVTK_OBJECT

public:
  typedef qTarnelInteractionToolBar Superclass;
  qKSDLMarkupsToolBar(const QString& title, QWidget* parent = nullptr);
  qKSDLMarkupsToolBar(QWidget* parent = nullptr);
  ~qKSDLMarkupsToolBar() override;

  /// The selector's current node when it is a markups node.
  vtkKSDLMarkupsNode* activeMarkupsNode();
  /// Adds the place widget, the module button and the create buttons (once
  /// the tool bar is in the main window).
  void initializeToolBarLayout();
  void addCreateNodeShortcut(QString keySequence);
  void addTogglePersistenceShortcut(QString keySequence);
  void addPlacePointShortcut(QString keySequence);

public Q_SLOTS:
  /// Rebuilds the create buttons from the registered markups types.
  void updateToolBarLayout();
  void setActiveMarkupsNode(vtkKSDLMarkupsNode* newActiveMarkupsNode);
  void setPersistence(bool persistent);
  void onAddNewMarkupsNodeByClass(const QString& className);
  void onCreateNodeShortcut();
  void onTogglePersistenceShortcut();
  void onPlacePointShortcut();

Q_SIGNALS:
  void ksdlSceneChanged(vtkKSDLScene*);
  void activeMarkupsNodeChanged(vtkKSDLNode* activeMarkupsNode);
  void activeMarkupsPlaceModeChanged(bool enabled);

protected Q_SLOTS:
  void onMarkupsNodeChanged(vtkKSDLNode* activeMarkupsNode);
  void updateWidgetFromKSDL() override;

protected:
  void onKSDLSceneChanged(vtkKSDLScene* newScene) override;

  QScopedPointer<qKSDLMarkupsToolBarPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qKSDLMarkupsToolBar);
  Q_DISABLE_COPY(qKSDLMarkupsToolBar);
};

#endif
