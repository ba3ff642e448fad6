/*
 * Holds the actions, groups and menus behind the mouse mode tool bar and the code that fills them
 * from the scene. init() comes first, as the pointers are null until then; afterwards
 * updateWidgetFromKSDL() refreshes everything and calls the other two update methods.
 */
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
  // The bar owns this object through its d_ptr, so the pointer stays valid and is not deleted
  // here.
  qTarnelMouseModeToolBar* const q_ptr;

public:
  explicit qTarnelMouseModeToolBarPrivate(qTarnelMouseModeToolBar& object);

  void init();
  void updatePlaceWidget();
  void updateCursor();
  /// The bar's nodes and logic.
  vtkKSDLInteractionNode* interactionNode() const;
  vtkKSDLSelectionNode* selectionNode() const;
  vtkTarnelApplicationLogic* applicationLogic() const;

public slots:
  void updateWidgetFromKSDL();

public:
  // Exclusive group; its actions carry an interaction mode as data.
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
  // Turns a chosen window/level entry into the number for setAdjustWindowLevelMode().
  ctkSignalMapper* AdjustWindowLevelModeMapper = nullptr;
};

#endif
