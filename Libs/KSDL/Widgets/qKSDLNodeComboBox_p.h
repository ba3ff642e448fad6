#ifndef qKSDLNodeComboBox_p_h
#define qKSDLNodeComboBox_p_h

//  This file is not part of the public interface of the library.

#include "qKSDLNodeComboBox.h"

#include <QHash>
#include <QPointer>

#include <vtkCallbackCommand.h>
#include <vtkSmartPointer.h>
#include <vtkWeakPointer.h>

#include <vtkKSDLNode.h>
#include <vtkKSDLScene.h>

class QKSDLWIDGETS_EXPORT qKSDLNodeComboBoxPrivate
{
  Q_DECLARE_PUBLIC(qKSDLNodeComboBox);

protected:
  qKSDLNodeComboBox* const q_ptr;
  virtual void setModel(QAbstractItemModel* model);

public:
  qKSDLNodeComboBoxPrivate(qKSDLNodeComboBox& object);
  virtual ~qKSDLNodeComboBoxPrivate();
  virtual void init(QAbstractItemModel* model);

  vtkKSDLNode* ksdlNode(int row) const;
  vtkKSDLNode* ksdlNodeFromIndex(const QModelIndex& index) const;
  QModelIndex indexFromNodeID(const QString& nodeID) const;
  void updateDelegate(bool force = false);
  void updateDefaultText();
  void updateNoneItem(bool resetRootIndex = true);
  void updateActionItems(bool resetRootIndex = true);
  /// Whether an item below the nodes has a text starting with \a name or a key starting with \a key.
  bool hasPostItem(const QString& name, const QString& key) const;
  QString nodeTypeLabelOrDefault() const;

  static void onKSDLSceneEvent(vtkObject* caller, unsigned long event, void* clientData, void* callData);

  QComboBox* ComboBox = nullptr;
  qKSDLNodeFactory* KSDLNodeFactory = nullptr;
  qKSDLSceneModel* KSDLSceneModel = nullptr;
  bool NoneEnabled = false;
  bool AddEnabled = true;
  bool RemoveEnabled = true;
  bool EditEnabled = false;
  bool RenameEnabled = false;
  QString InteractionNodeSingletonTag;
  vtkWeakPointer<vtkKSDLScene> KSDLScene;
  vtkSmartPointer<vtkCallbackCommand> CallBack;
  QHash<QString, QString> NodeTypeLabels;
  bool SelectNodeUponCreation = true;
  QString NoneDisplay;
  bool SettingScene = false;
  /// Set while the proxy hides every node because no node type is set.
  bool HidingForNoNodeTypes = false;
  QString RequestedNodeID;
  vtkWeakPointer<vtkKSDLNode> RequestedNode;
  /// Not owned; a guarded pointer so that an action deleted early is skipped.
  QList<QPointer<QAction>> UserMenuActions;
};

#endif
