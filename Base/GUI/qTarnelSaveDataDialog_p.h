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
#include <QFont>
#include <QHash>
#include <QIcon>
#include <QMessageBox>
#include <QPersistentModelIndex>
#include <QStyledItemDelegate>

class QComboBox;
class QKeyEvent;
class QPainter;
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

/// A delegate whose cells are drawn as the field that edits them: the
/// field, once opened, covers the cell.
class QTARNELBASEQTGUI_EXPORT qTarnelFieldItemDelegate : public QStyledItemDelegate
{
  Q_OBJECT
public:
  typedef QStyledItemDelegate Superclass;
  using QStyledItemDelegate::QStyledItemDelegate;
  void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
    const QModelIndex& index) const override;
};

/// The delegate of the file-format column: the cell is drawn as a combo box
/// of the row's formats, and a combo box is its editor. The item holds the
/// formats (FormatsRole), their extensions (FormatExtensionsRole) and the
/// chosen one (FormatIndexRole, -1 for none: the text says why). A choice in
/// the editor is written to the item at once.
class QTARNELBASEQTGUI_EXPORT qTarnelFileFormatItemDelegate : public qTarnelFieldItemDelegate
{
  Q_OBJECT
public:
  typedef qTarnelFieldItemDelegate Superclass;
  explicit qTarnelFileFormatItemDelegate(QObject* parent = nullptr);

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

private:
  /// The size hints by the cell's text and formats, in the font they were
  /// measured in: sizing the column reads a thousand rows, mostly alike.
  mutable QHash<QString, QSize> SizeHints;
  mutable QFont SizeHintsFont;
};

/// The delegate of the directory column: the cell is drawn as a folder field
/// (the path shortened in its middle, with its browse button), and a
/// ctkPathLineEdit is its editor. A folder typed or chosen there is written
/// to the item at once.
class QTARNELBASEQTGUI_EXPORT qTarnelDirectoryItemDelegate : public qTarnelFieldItemDelegate
{
  Q_OBJECT
public:
  typedef qTarnelFieldItemDelegate Superclass;
  explicit qTarnelDirectoryItemDelegate(QObject* parent = nullptr);

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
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
    UserNamedRole = Qt::UserRole + 4,
    /// The format cell: the formats offered, their extensions, the chosen
    /// one's place (-1: none).
    FormatsRole = Qt::UserRole + 5,
    FormatExtensionsRole = Qt::UserRole + 6,
    FormatIndexRole = Qt::UserRole + 7,
    /// The options cell: the values of the row's options (as the options
    /// give them, less the row's file and node), and the format they are of.
    OptionValuesRole = Qt::UserRole + 8,
    OptionsFormatRole = Qt::UserRole + 9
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
  QTableWidgetItem* createFileDirectoryItem(const QFileInfo& fileInfo);
  /// The formats the node can be written in, the one of \a fileInfo
  /// chosen. A file in a format that is read only keeps its name (and the
  /// format's name is shown) while the node is not \a modified: its row is
  /// not written; otherwise the name gets the default format's extension.
  QTableWidgetItem* createFileFormatsItem(vtkKSDLStorableNode* node, QFileInfo& fileInfo, bool modified);
  /// The chosen format's place in the row's list (-1: none).
  int formatIndex(int row) const;
  /// The place of the format of \a extension in the row's list (-1: none).
  int findFormatExtension(int row, const QString& extension) const;
  /// The place of the first format whose text contains \a text (-1: none).
  int findFormatText(int row, const QString& text, Qt::MatchFlags flags) const;
  /// Chooses the row's format as the user does: the row follows it.
  void setFormatIndex(int row, int index);
  /// The options widgets are made for the rows in view only (and again
  /// when a row comes into view), as the other cells are drawn by delegates:
  /// a widget per row would make showing the options of thousands of nodes
  /// take a second. A widget that goes out of view leaves its values in the
  /// row's options cell, and a widget made again shows them; the row of the
  /// focused widget keeps it. The keyboard reaches the options through the
  /// table's cells (see moveFocusFromOptions).
  void updateOptionsWidgets();
  QTableWidgetItem* createNodeNameItem(vtkKSDLStorableNode* node);
  QTableWidgetItem* createNodeTypeItem(vtkKSDLStorableNode* node);
  QTableWidgetItem* createNodeStatusItem(vtkKSDLStorableNode* node, bool modified);
  /// The row's options follow its format and file: values chosen for
  /// another format are dropped; the widget is made again when in view.
  void updateOptionsWidget(int row);
  /// The options cell of the row (made when missing).
  QTableWidgetItem* optionsItem(int row);
  /// A new options object of the row's writer for its format and file,
  /// showing the values the row keeps (null when the writer has none).
  qTarnelIOOptions* createOptions(int row);
  /// Keeps the values of the row's options widget in its options cell.
  void keepOptionValues(int row);
  /// The row's options widget goes, its values kept.
  void removeOptionsWidget(int row);
  /// The fields of an options widget that take the focus, in order.
  QList<QWidget*> optionsFocusWidgets(QWidget* options) const;
  /// The options cell made current from the table (by the keys) gives its
  /// first field the focus.
  void focusOptions(int row, int column);
  /// Tab (\a forward) or Backtab in the field \a from of a row's options:
  /// the next or previous field of those options, else the table's next or
  /// previous cell, as from any cell. False when \a from is in no options.
  bool moveFocusFromOptions(QWidget* from, bool forward);
  void formatChanged(int row);
  /// The header's box is given the state of the rows' boxes once, after
  /// they were all set (its helper would read every row for each of them).
  void holdHeaderCheckUpdates();
  void resumeHeaderCheckUpdates();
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
  /// The options widget of the row (null when the row has none now).
  qTarnelIOOptions* options(int row);
  /// What the row's options ask for: those of its widget, or those of
  /// options made for the row with the values it keeps (a row never shown).
  qTarnelIO::IOProperties optionProperties(int row);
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
  bool eventFilter(QObject* object, QEvent* event) override;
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
  qTarnelFileFormatItemDelegate* FileFormatDelegate = nullptr;
  qTarnelDirectoryItemDelegate* DirectoryDelegate = nullptr;
  int HeaderCheckUpdatesHeld = 0;
  /// The cells that hold an options widget.
  QList<QPersistentModelIndex> OptionsCells;
  bool UpdatingOptionsWidgets = false;
  /// The IDs of the nodes whose data is in each file (by absolute path).
  QHash<QString, QStringList> NodeIDsOfDataFiles;
};

#endif
