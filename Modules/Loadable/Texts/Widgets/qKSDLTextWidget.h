#ifndef qKSDLTextWidget_h
#define qKSDLTextWidget_h

#include "qTarnelTextsModuleWidgetsExport.h"

#include <qTarnelWidget.h>

#include <QScopedPointer>

class QTextEdit;
class qKSDLTextWidgetPrivate;
class vtkKSDLNode;
class vtkKSDLTextNode;

/// \brief Shows and edits the text of one text node.
///
/// Viewing: the text is read only and Edit starts an explicit edit; Save
/// writes the edits into the node, Cancel puts the node's text back. While
/// an edit is under way, changes others make to the node's text are not
/// pulled in: Save then carries a warning that the text changed since the
/// edit began. With auto-save every change of the editor goes into the node
/// at once; read-only shows the text with no way to change it.
///
/// The text written is the editor's text in UTF-8 with the line ends the
/// node's text had (LF, CRLF or CR): an edit changes only what the user
/// changed, and a save without a change leaves the node as it was. Showing a
/// node, or switching between the modes, never modifies it.
class QTARNELTEXTSMODULEWIDGETS_EXPORT qKSDLTextWidget : public qTarnelWidget
{
  Q_OBJECT
  Q_PROPERTY(bool readOnly READ isReadOnly WRITE setReadOnly)
  Q_PROPERTY(bool autoSave READ isAutoSave WRITE setAutoSave)
  Q_PROPERTY(bool wordWrap READ wordWrap WRITE setWordWrap)
  Q_PROPERTY(bool editing READ isEditing)

public:
  typedef qTarnelWidget Superclass;
  explicit qKSDLTextWidget(QWidget* parent = nullptr);
  ~qKSDLTextWidget() override;

  bool isReadOnly() const;
  bool isAutoSave() const;
  bool wordWrap() const;
  bool isEditing() const;

  Q_INVOKABLE vtkKSDLTextNode* ksdlTextNode() const;
  Q_INVOKABLE vtkKSDLNode* ksdlNode() const;
  Q_INVOKABLE QTextEdit* textEditWidget() const;

public Q_SLOTS:
  void setKSDLScene(vtkKSDLScene* scene) override;
  void setReadOnly(bool readOnly);
  void setAutoSave(bool autoSave);
  void setWordWrap(bool wordWrap);
  void setKSDLTextNode(vtkKSDLTextNode* node);
  /// A text node is shown; any other node, or none, shows no node.
  void setKSDLNode(vtkKSDLNode* node);
  void startEdits();
  void cancelEdits();
  void saveEdits();

Q_SIGNALS:
  void updateWidgetFromKSDLRequested();
  void updateKSDLFromWidgetRequested();
  void updateWidgetFromKSDLFinished();
  void updateKSDLFromWidgetFinished();
  void ksdlNodeChanged(vtkKSDLNode*);
  void readOnlyChanged(bool);
  void autoSaveChanged(bool);
  void editingChanged(bool);

protected Q_SLOTS:
  void updateWidgetFromKSDL();
  void updateKSDLFromWidget();
  void onTextNodeContentsModified();
  void onTextEditChanged();

protected:
  qKSDLTextWidget(qKSDLTextWidgetPrivate* pimpl, QWidget* parent);
  virtual void setup();

  QScopedPointer<qKSDLTextWidgetPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qKSDLTextWidget);
  Q_DISABLE_COPY(qKSDLTextWidget);
};

#endif
