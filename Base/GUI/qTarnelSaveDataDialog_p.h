#ifndef qTarnelSaveDataDialog_p_h
#define qTarnelSaveDataDialog_p_h

//
//  W A R N I N G
//  -------------
//
// This file is not part of the library's public interface. It may change
// from version to version.
//

#include "qTarnelSaveDataDialog.h"
#include "ui_qTarnelSaveDataDialog.h"

#include <qTarnelIO.h>

#include <QDialog>
#include <QFileInfo>
#include <QHash>
#include <QIcon>
#include <QMessageBox>
#include <QStyledItemDelegate>

class QComboBox;
class QKeyEvent;
class QTableWidgetItem;
class qTarnelIOOptions;
class vtkKSDLMessageCollection;
class vtkKSDLNode;
class vtkKSDLScene;
class vtkKSDLStorableNode;
class vtkKSDLStorageNode;
class vtkObject;

/// The delegate of the file-name column; its static rule gives a name the
/// extension of the chosen format.
class QTARNELBASEQTGUI_EXPORT qTarnelFileNameItemDelegate : public QStyledItemDelegate
{
  Q_OBJECT
public:
  typedef QStyledItemDelegate Superclass;
  explicit qTarnelFileNameItemDelegate(QObject* parent = nullptr);

  /// \a fileName with the allowed characters only, no longer than the
  /// configured maximum, without the known extension of the object (the
  /// node of \a nodeID, or the scene) and followed by \a extension.
  static QString forceFileNameExtension(const QString& fileName, const QString& extension, vtkKSDLScene* scene,
    const QString& nodeID);

  /// Marks the name as typed by the user.
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

  vtkKSDLScene* KSDLScene = nullptr;
};

/// The window of the save-data dialog.
class QTARNELBASEQTGUI_EXPORT qTarnelSaveDataDialogPrivate : public QDialog, public Ui_qTarnelSaveDataDialog
{
  Q_OBJECT
  Q_DECLARE_PUBLIC(qTarnelSaveDataDialog);

protected:
  qTarnelSaveDataDialog* const q_ptr;

public:
  enum Columns
  {
    FileNameColumn = 0,
    FileFormatColumn,
    FileDirectoryColumn,
    OptionsColumn,
    NodeNameColumn,
    NodeTypeColumn,
    NodeStatusColumn
  };
  enum ItemRoles
  {
    FileExtensionRole = Qt::UserRole + 1,
    NodeIDRole = Qt::UserRole + 2,
    /// The file name is the one of the node's data file (not a proposal).
    OwnFileRole = Qt::UserRole + 3,
    /// The user typed the file name.
    UserNamedRole = Qt::UserRole + 4
  };

  explicit qTarnelSaveDataDialogPrivate(qTarnelSaveDataDialog& object);
  ~qTarnelSaveDataDialogPrivate() override;
  void init();

  void setKSDLScene(vtkKSDLScene* scene);
  vtkKSDLScene* ksdlScene() const;

  void populateItems();
  void populateScene();
  void populateNode(vtkKSDLNode* node);
  /// The file proposed for \a node: its storage node's file renamed after
  /// the node, or a file named after the node in the chosen folder for data
  /// that has no file yet. \a renamed tells whether the name changed. The
  /// node and its storage node are not changed.
  QFileInfo nodeFileInfo(vtkKSDLStorableNode* node, bool* renamed = nullptr);
  QTableWidgetItem* createFileNameItem(const QFileInfo& fileInfo, const QString& extension, const QString& nodeID);
  QWidget* createFileDirectoryWidget(const QFileInfo& fileInfo);
  /// The formats the node can be written in, the one of \a fileInfo
  /// chosen. A file in a format that is read only keeps its name (and the
  /// format's name is shown) while the node is not \a modified: its row is
  /// not written; otherwise the name gets the default format's extension.
  QComboBox* createFileFormatsWidget(vtkKSDLStorableNode* node, QFileInfo& fileInfo, bool modified);
  QTableWidgetItem* createNodeNameItem(vtkKSDLStorableNode* node);
  QTableWidgetItem* createNodeTypeItem(vtkKSDLStorableNode* node);
  QTableWidgetItem* createNodeStatusItem(vtkKSDLStorableNode* node, bool modified);
  void updateOptionsWidget(int row);
  void formatChanged(int row);
  /// Gives the rows whose file name is proposed (not the node's own data
  /// file, not typed by the user) names that no other row and no listed
  /// node's data file has in the same folder: "name_1.ext", "name_2.ext"...
  void makeProposedFileNamesUnique();
  /// Finds again which data files the scene's nodes have (NodeIDsOfDataFiles).
  void updateDataFilesOfNodes();
  /// What the file \a fileName holds among the data of the scene's nodes
  /// (as last found by updateDataFilesOfNodes): their names and kinds
  /// ("\"seq\" (Sequence)"), the one of \a node itself apart; empty when it
  /// is no node's data file.
  QStringList nodesOfFile(const QString& fileName, vtkKSDLNode* node, bool* ownFile = nullptr) const;

  vtkObject* object(int row) const;
  QFileInfo file(int row) const;
  QString format(int row) const;
  qTarnelIOOptions* options(int row) const;
  QString type(int row) const;
  int findSceneRow() const;
  bool mustSceneBeSaved() const;
  QString sceneFileFormat() const;
  vtkKSDLNode* getNodeByID(const char* id) const;
  static vtkKSDLNode* getNodeByID(const char* id, vtkKSDLScene* scene);

  /// Asks whether \a fileName may be replaced; \a node is the one written
  /// into it (null for the scene file), so that the question names the data
  /// that the file holds.
  bool confirmOverwrite(const QString& fileName, vtkKSDLNode* node = nullptr);
  void setStatusIcon(int row, const QIcon& icon, const QString& text);
  void updateStatusIconFromMessageCollection(int row, vtkKSDLMessageCollection* messages, bool success);
  void updateStatusIconFromStorageNode(int row, bool success);
  void clearUserMessagesInStorageNodes();
  void setSceneRootDirectory(const QString& directory);

public slots:
  void setDirectory(const QString& newDirectory);
  void selectModifiedSceneData();
  void selectModifiedData();
  bool save();
  void accept() override;

protected slots:
  void formatChanged();
  bool saveScene();
  bool saveNodes();
  QFileInfo sceneFile() const;
  void showMoreColumns(bool show);
  void updateSize();
  void onSceneFormatChanged();
  void enableNodes(bool enable);
  void saveSceneAsDataBundle();
  void onItemChanged(QTableWidgetItem* item);

protected:
  /// Return in the table (a row's folder or file name being typed) ends the
  /// editing there: only the Save button saves.
  void keyPressEvent(QKeyEvent* event) override;

  vtkKSDLScene* KSDLScene = nullptr;
  QString SceneRootDirectoryBeforeSave;
  bool Populating = false;
  QMessageBox::StandardButton ConfirmOverwriteAnswer = QMessageBox::Ignore;
  bool Cancelled = false;
  QIcon WarningIcon;
  QIcon ErrorIcon;
  qTarnelFileNameItemDelegate* FileNameDelegate = nullptr;
  /// The IDs of the nodes whose data is in each file (by absolute path).
  QHash<QString, QStringList> NodeIDsOfDataFiles;
};

#endif
