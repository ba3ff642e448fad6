#ifndef qTarnelMouseModeToolBar_p_h
#define qTarnelMouseModeToolBar_p_h

//  This file is not part of the public interface of the library.

#include "qTarnelMouseModeToolBar.h"

#include <ctkVTKObject.h>

#include <vtkSmartPointer.h>
#include <vtkWeakPointer.h>

#include <QObject>

class QAction;
class QActionGroup;
class QMenu;
class ctkSignalMapper;
class vtkKSDLScene;
class vtkKSDLInteractionNode;
class vtkKSDLSelectionNode;
class vtkTarnelApplicationLogic;

class qTarnelMouseModeToolBarPrivate : public QObject
{
  Q_OBJECT
  QVTK_OBJECT
  Q_DECLARE_PUBLIC(qTarnelMouseModeToolBar);

protected:
  qTarnelMouseModeToolBar* const q_ptr;

public:
  explicit qTarnelMouseModeToolBarPrivate(qTarnelMouseModeToolBar& object);

  void init();
  void setKSDLScene(vtkKSDLScene* newScene);
  void updatePlaceWidget();
  void updateCursor();
  /// The interaction node of the logic (null without logic or scene).
  vtkKSDLInteractionNode* applicationInteractionNode() const;
  vtkKSDLSelectionNode* selectionNode() const;

public slots:
  void onKSDLSceneStartBatchProcess();
  void onKSDLSceneEndBatchProcess();
  void updateWidgetFromKSDL();
  void onActivePlaceNodeClassNameChangedEvent();
  void onPlaceNodeClassNameListModifiedEvent();

public:
  vtkSmartPointer<vtkKSDLScene> KSDLScene;
  vtkSmartPointer<vtkTarnelApplicationLogic> KSDLAppLogic;
  vtkWeakPointer<vtkKSDLInteractionNode> InteractionNode;
  vtkWeakPointer<vtkKSDLSelectionNode> ObservedSelectionNode;

  QActionGroup* InteractionModesActionGroup = nullptr;
  QAction* AdjustViewAction = nullptr;
  QAction* AdjustWindowLevelAction = nullptr;
  QAction* PlaceWidgetAction = nullptr;
  QAction* ToolBarAction = nullptr;
  QAction* PlaceWidgetToolBarAction = nullptr;
  QMenu* PlaceWidgetMenu = nullptr;

  QAction* AdjustWindowLevelAdjustModeAction = nullptr;
  QAction* AdjustWindowLevelRegionModeAction = nullptr;
  QAction* AdjustWindowLevelCenteredRegionModeAction = nullptr;
  QActionGroup* AdjustWindowLevelModeActionGroup = nullptr;
  QMenu* AdjustWindowLevelMenu = nullptr;
  ctkSignalMapper* AdjustWindowLevelModeMapper = nullptr;

  QString DefaultPlaceClassName;
};

#endif
