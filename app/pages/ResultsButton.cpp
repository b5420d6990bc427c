// "wyniki" on the summary page: the results view of the open test, and the
// question it asks to see, shown on the question page.

#include "app/TForm1.h"

#include "app/ResultsView.h"
#include "ui/PictureButton.h"
#include "ui/QuestionList.h"

void TForm1::imgWynikiClick()
{
    auto* view = new ResultsView(*CurrentTest(), CurrentTestPath(), this);
    connect(view, &ResultsView::QuestionChosen, this, &TForm1::OpenQuestion);
    view->open();
}

void TForm1::OpenQuestion(int index)
{
    ShowPage(QuestionsPage);
    ShowQuestion(index);
}
