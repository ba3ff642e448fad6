#ifndef qKSDLTextWidget_p_h
#define qKSDLTextWidget_p_h

#include "qKSDLTextWidget.h"

#include "ui_qKSDLTextWidget.h"

#include <vtkKSDLTextNode.h>

#include <vtkSmartPointer.h>

#include <QString>

class qKSDLTextWidgetPrivate : public Ui_qKSDLTextWidget
{
  Q_DECLARE_PUBLIC(qKSDLTextWidget);

protected:
  qKSDLTextWidget* const q_ptr;

public:
  explicit qKSDLTextWidgetPrivate(qKSDLTextWidget& object);
  virtual ~qKSDLTextWidgetPrivate();
  virtual void setupUi(qTarnelWidget* widget);

  /// The editor's text as the node would keep it: paragraphs joined by the
  /// node's line end, in UTF-8.
  QByteArray editorTextForNode() const;

  vtkSmartPointer<vtkKSDLTextNode> TextNode;
  bool ReadOnly = false;
  bool AutoSave = false;
  bool TextChanged = false;
  bool Editing = false;
  /// The line end of the node's text when it was last shown.
  QString LineEnd = "\n";
  /// The node's text when it was last shown, and the editor's text it gave:
  /// an editor still holding that text writes the node's text unchanged.
  QByteArray ShownNodeText;
  QString ShownEditorText;
};

#endif
