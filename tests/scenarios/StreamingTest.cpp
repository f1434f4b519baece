// Form definitions as the program meets them: components, binding by name, the two error
// messages and the scaling by pixels per inch and text height.
#include "fFunc.h"
#include "forms/PropertyValues.h"
#include "forms/Resources.h"
#include "graphics/FontEngine.h"
#include "support/ProgramFixture.h"

namespace {

class TLonelyForm : public TForm {
  TESSERA_CLASS(TLonelyForm, TForm)
 public:
  explicit TLonelyForm(TComponent* Owner) : TLonelyForm() { Construct(Owner); }
  TLonelyForm() = default;
};
TESSERA_PLAIN_CLASS(TLonelyForm)

// A kind with a definition of its own, read after the base's.
class TfrmFuncTinted : public TfrmFunc {
  TESSERA_CLASS(TfrmFuncTinted, TfrmFunc)
 public:
  explicit TfrmFuncTinted(TComponent* Owner) : TfrmFuncTinted() { Construct(Owner); }
  TfrmFuncTinted() = default;
};
TESSERA_PLAIN_CLASS(TfrmFuncTinted)

class StreamingTest : public ProgramTest {};

TEST_F(StreamingTest, DefinitionsOfTheChainApplyAncestorsFirst) {
  TScopedResource tinted("TFRMFUNCTINTED",
                         "object frmTinted: TfrmFuncTinted\n"
                         "  Color = clWhite\n"
                         "end\n");
  StartProgram();
  auto* form = new TfrmFuncTinted(frmMain);
  EXPECT_EQ(form->Color(), clWhite);  // the kind's definition came last
  EXPECT_EQ(form->Name().Str(), "frmTinted");
  EXPECT_TRUE(bool(form->OnPaint));  // the base's bindings stay
  EXPECT_TRUE(bool(form->OnClose));
  Settle();
  EXPECT_EQ(PresentedClient(form).At(3, 3), ColorToPixel(clWhite));
}

TEST_F(StreamingTest, MainDefinitionCreatesTheFourButtonsInItsFields) {
  StartProgram();
  struct TExpected {
    TButton* Button;
    const char* Name;
    const char* Caption;
    int Left, TabOrder;
  } rows[] = {{frmMain->btnNewFormA, "btnNewFormA", "New FormA", 8, 0},
              {frmMain->btnNewFormB, "btnNewFormB", "New FormB", 96, 1},
              {frmMain->btnNewFormC, "btnNewFormC", "New FormC", 184, 2},
              {frmMain->btnNewFormD, "btnNewFormD", "New FormD", 272, 3}};
  ASSERT_EQ(frmMain->ControlCount(), 4);
  for (int i = 0; i < 4; ++i) {
    const TExpected& row = rows[i];
    ASSERT_NE(row.Button, nullptr) << row.Name;
    EXPECT_EQ(frmMain->Controls(i), row.Button);
    EXPECT_EQ(row.Button->Name().Str(), row.Name);
    EXPECT_EQ(row.Button->Caption().Str(), row.Caption);
    EXPECT_EQ(row.Button->BoundsRect(), Bounds(row.Left, 16, 80, 25)) << row.Name;
    EXPECT_EQ(row.Button->TabOrder(), row.TabOrder);
    EXPECT_TRUE(bool(row.Button->OnClick)) << row.Name;
    EXPECT_EQ(row.Button->Owner(), frmMain);
  }
  EXPECT_EQ(frmMain->Caption().Str(), "frmMain");
  EXPECT_EQ(frmMain->Color(), clBtnFace);
  EXPECT_EQ(frmMain->Width(), 386);
  EXPECT_EQ(frmMain->Height(), 91);
}

TEST_F(StreamingTest, UnknownMethodNamesTheComponentAndProperty) {
  TScopedResource broken("TFRMMAIN",
                         "object frmMain: TfrmMain\n"
                         "  object btnNewFormA: TButton\n"
                         "    OnClick = btnNoSuchClick\n"
                         "  end\n"
                         "end\n");
  StartSession();
  try {
    Application->CreateForm(frmMain);
    FAIL() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message().Str(), "Error reading btnNewFormA.OnClick: Invalid property value");
  }
  EXPECT_EQ(frmMain, nullptr);
  EXPECT_EQ(Screen->FormCount(), 0);
  EXPECT_EQ(Application->MainForm(), nullptr);
}

TEST_F(StreamingTest, MethodNamesBindWithoutRegardToCase) {
  TScopedResource renamed("TFRMMAIN",
                          "object frmMain: TfrmMain\n"
                          "  object btnNewFormA: TButton\n"
                          "    Width = 80\n"
                          "    Height = 25\n"
                          "    OnClick = BTNNEWFORMACLICK\n"
                          "  end\n"
                          "end\n");
  StartProgram();
  Click(frmMain->btnNewFormA);
  EXPECT_EQ(Screen->FormCount(), 2);
}

TEST_F(StreamingTest, ClassWithoutAnyDefinitionInItsChain) {
  StartSession();
  try {
    new TLonelyForm(Application);
    FAIL() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message().Str(), "Resource TLonelyForm not found");
  }
  EXPECT_EQ(Screen->FormCount(), 0);
}

TEST_F(StreamingTest, MalformedDefinitionNamesResourceAndLine) {
  TScopedResource broken("TFRMMAIN", "object frmMain: TfrmMain\n  Left 377\nend\n");
  StartSession();
  try {
    Application->CreateForm(frmMain);
    FAIL() << "no exception";
  } catch (const Exception& e) {
    EXPECT_NE(e.Message().Str().find("TFRMMAIN"), std::string::npos) << e.Message().Str();
    EXPECT_NE(e.Message().Str().find("line 2"), std::string::npos) << e.Message().Str();
  }
}

TEST_F(StreamingTest, NoScalingWhereTheFontMeasuresThirteenAtNinetySixDpi) {
  StartProgram();
  ASSERT_EQ(frmMain->Font()->Face().TextHeight(), 13);
  EXPECT_EQ(frmMain->btnNewFormD->BoundsRect(), Bounds(272, 16, 80, 25));
}

TEST_F(StreamingTest, ButtonsFollowTheMeasuredTextHeightButTheWindowDoesNot) {
  StartSession();
  std::optional<std::string_view> original = FindResource("TFRMMAIN");
  ASSERT_TRUE(original);
  std::string text(*original);
  size_t at = text.find("\"MS Sans Serif\"");
  ASSERT_NE(at, std::string::npos);
  text.replace(at, 15, "\"DejaVu Sans\"");
  TScopedResource dejavu("TFRMMAIN", text);
  Application->CreateForm(frmMain);
  int measured = frmMain->Font()->Face().TextHeight();
  ASSERT_EQ(measured, 14);
  EXPECT_EQ(frmMain->btnNewFormB->BoundsRect(), Bounds(103, 17, 86, 27));  // 96, 16, 80, 25 * 14/13
  EXPECT_EQ(frmMain->Width(), 386);
  EXPECT_EQ(frmMain->Height(), 91);
}

TEST_F(StreamingTest, FontFollowsThePixelsPerInchAndButtonsItsNewHeight) {
  StartSession(1024, 768, 144);
  Application->CreateForm(frmMain);
  EXPECT_EQ(frmMain->Font()->Height(), -17);  // -11 * 144 / 96, halves away from zero
  TFontSpec request{"MS Sans Serif", -17};
  int measured = TFontFace::Get(request)->TextHeight();
  ASSERT_NE(measured, 13);
  EXPECT_EQ(frmMain->btnNewFormC->BoundsRect(),
            Bounds(MulDiv(184, measured, 13), MulDiv(16, measured, 13), MulDiv(80, measured, 13),
                   MulDiv(25, measured, 13)));
  EXPECT_EQ(frmMain->Width(), 386);
}

TEST(MulDivTest, RoundsHalvesAwayFromZero) {
  struct {
    int A, B, C, Expected;
  } rows[] = {{-11, 144, 96, -17}, {11, 144, 96, 17}, {8, 14, 13, 9},
              {80, 14, 13, 86},    {25, 14, 13, 27},  {1, 1, 2, 1},
              {-1, 1, 2, -1},      {5, 0, 7, 0},      {1, 1, 0, -1}};
  for (const auto& row : rows)
    EXPECT_EQ(MulDiv(row.A, row.B, row.C), row.Expected) << row.A << "*" << row.B << "/" << row.C;
}

}  // namespace
