#pragma once

// Index of a page in the account dialog's stack.
enum UserDialogPage {
    LoginPage = 0,
    RegisterPage = 1,
    UserVerifyPage = 2,
    ForgetPasswordPage = 3,
    ResetPasswordPage = 4,
    ForgetPasswordWarningPage = 5,
};
