-- Modal dialogs answered by the script: the handler sees the fields by name, returns values for
-- them after the caption, and a dialog its answer leaves open ends as Cancel. The windows a
-- script can see while a dialog is up, and their pixels.
local check = dofile(arg[0]:match("^(.*/)") .. "support/check.lua")

local f = app.form{name = "D", width = 4000, height = 3000}
local a = f:add("QHOSTCTL.HostCtlCtrl.1", "A")
a.Typed = "Bo"

local seen
app.onDialog(function(title, text, buttons, fields)
  seen = {title = title, text = text, buttons = table.concat(buttons, ","), name = fields.name, agree = fields.agree}
  return "OK", {name = "Ann", agree = true}
end)
check.eq(a:AskName(), 11, "OK pressed after the fields were set")
check.eq(a.Typed, "Ann", "the name field's value reached the dialog")
check.eq(seen.title, "Who", "caption")
check.eq(seen.text, "", "dialogs have no box text")
check.eq(seen.buttons, "OK,Cancel", "push buttons by caption")
check.eq(seen.name, "Bo", "a text field")
check.eq(seen.agree, 0, "a check box")

app.onDialog(function() return "cancel", {name = "Zed"} end)
check.eq(a:AskName(), 2, "Cancel, any case")
check.eq(a.Typed, "Ann", "Cancel keeps the old name")

app.onDialog(function() return "Later" end)
check.eq(a:AskName(), 2, "no such button: the dialog ends as Cancel")
app.onDialog(nil)
check.eq(a:AskName(), 2, "no handler: Cancel")

-- Message boxes keep their contract and get an empty field table.
local fieldCount
app.onDialog(function(title, text, buttons, fields)
  fieldCount = 0
  for _ in pairs(fields) do fieldCount = fieldCount + 1 end
  return "Yes"
end)
check.eq(app.msgBox("Go?", "Q", 4), "Yes", "box answered")
check.eq(fieldCount, 0, "a box has no fields")

-- While a dialog is up the script can find it among the windows and read its pixels.
local during
app.onDialog(function(title)
  for _, w in ipairs(app.windows()) do
    if w.class == "#32770" then
      during = {w = w, corner = app.windowPixel(w.hWnd, w.width // 2, w.height - 3)}
    end
  end
  return "Cancel"
end)
f:show()
a:AskName()
app.onDialog(nil)
check.eq(during.w.title, "Who", "the dialog is a visible top-level window")
check.eq(during.corner, 0xC0C0C0, "its face is button grey")
local forms = 0
for _, w in ipairs(app.windows()) do
  if w.class ~= "#32770" then forms = forms + 1 end
  check.eq(w.class ~= "#32770", true, "the dialog is gone afterwards")
end
check.eq(forms >= 1, true, "the form is listed")
check.errorNumber(function() app.windowPixel(0, 0, 0) end, 5, "no such window")
