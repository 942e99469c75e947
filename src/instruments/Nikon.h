// The Nikon total stations (models 2, 21, 26) and the Flex instrument (model
// 9). A command frame is SOH "CT" STX text ETX, a check character and EOT;
// replies begin SOH "TC". The check character is (sum of the character codes
// from after the SOH through the ETX) mod 64 + 32. The FALDY instruments and
// the Nikon angle setting use the same frame.
#pragma once

#include <QByteArray>
#include <QString>

#include "core/Ts_Reading.h"
#include "core/Types.h"

namespace brolvex {

class InstrumentHost;

// The check character of a text: (sum of its codes mod 64) + 32.
QByteArray Calc_Nikon_Bcc(const QByteArray& text);
// Replaces the text by its frame; with_crlf 1 adds CR LF.
void Frame_Nikon_Command(QByteArray& text, Byte with_crlf);
// -1 when the character after the first ETX is the check of everything
// between the first SOH and that ETX (ETX included); 0 otherwise.
Integer Check_Nikon_Bcc(const QByteArray& text);
// The command text of a code 0-15 (empty for other codes).
QByteArray Nikon_Command_Text(Byte code);
// Sends command `code` framed with CR LF and makes it the pending one.
void Send_Nikon_Command(InstrumentHost& host, Byte code);
// Sends the pending command again, at most twice; the third time gives up
// with the refusal frame and "データエラーです。".
void Resend_Nikon_Command(InstrumentHost& host, const QByteArray& refusal);
// Take one frame through the first CR LF of CommRxBuffer; -1 when the
// measurement is complete (texts in TsHorizontalText, TsVerticalText,
// TsSlopeDistText).
Ts_Reading Parse_Nikon_Reply(InstrumentHost& host, QByteArray& rx, int end);
Ts_Reading Parse_Flex_Reply(InstrumentHost& host, QByteArray& rx, int end);


}  // namespace brolvex
