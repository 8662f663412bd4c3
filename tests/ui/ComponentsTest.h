/*
 * Gives each test a fresh application and empty form, and records presented errors in members the
 * test can compare.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "support/EmptyForm.h"
#include "support/ui/TestHooks.h"
#include "ui/Application.h"
#include "ui/Form.h"

namespace vorsilan::tests {

// An application and an empty form, created fresh for each test.
class ComponentsTest : public ::testing::Test {
protected:
    void SetUp() override {
        application_ = std::make_unique<TApplication>();
        application_->SetErrorPresenter(
            [this](const std::string& caption, const std::string& text) {
                caption_ = caption;
                errors_.push_back(text);
                formEnabledDuringBox_ = form_->Enabled();
            });
        form_ = new TForm(TFormDescription{{&description_, 1}, {}});
        application_->CreateForm(form_);
    }
    void TearDown() override { application_.reset(); }

    template <typename T>
    T* Add(const std::string& name, const TRect& bounds) {
        T* control = form_->Adopt(std::make_unique<T>(form_, name));
        control->SetDesignBounds(bounds);
        return control;
    }
    // Waits until the form is active, since focus and key input depend on it. A timeout fails the
    // test but returns only from here, so the test's body still runs on.
    void Show() {
        form_->Show();
        ASSERT_TRUE(vorsilan::HandleEventsUntil([this] { return form_->Active(); }));
    }

    // The form's description points at this member rather than holding a copy, so it must outlive
    // the form.
    TControlDescription description_ = test::EmptyFormDescription("Test");
    std::unique_ptr<TApplication> application_;
    TForm* form_ = nullptr;
    std::string caption_;
    std::vector<std::string> errors_;
    // Starts true, so false proves an error was presented while the form was disabled.
    bool formEnabledDuringBox_ = true;
};

}  // namespace vorsilan::tests
