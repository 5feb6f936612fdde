-- Control arrays in code-behind: elements from the form file reached as Arr(1) and Arr[1], the
-- array's bounds, elements added and removed at run time, events with the index first, and the
-- errors for an element that does not exist or an assignment to the array.
local check = dofile(arg[0]:match("^(.*/)") .. "support/check.lua")

local f = app.form{name = "Arrays"}
for _, index in ipairs({0, 1, 4}) do
  local a = f:add("QTESTCTL.TestCtlCtrl.1", "Arr", {left = 100 * index, index = index})
  a.Hour = index + 10
end
f:add("QTESTCTL.TestCtlCtrl.1", "Single")
local path = check.scratch("arrays.frm")
f:save(path)
f:close()

-- The code-behind sees the array while it runs, and its handler gets the index first.
local code = assert(io.open(check.scratch("arrays.lua"), "w"))
code:write([[
seenAtLoad = Arr(1).Hour
function Arr_Changing(index, value, text)
  return value * 100 + index, text .. "@" .. index
end
]])
code:close()

local g = app.load(path)
check.eq(seenAtLoad, 11, "the code-behind reached Arr(1) as it ran")
check.eq(Arr(1), Arr[1], "Arr(1) and Arr[1] are one object")
check.eq(Arr(1), g:find("Arr", 1), "and the form's element 1")
check.eq(Arr(4).Index, 4, "the element's Index")
check.eq(Arr(4).Name, "Arr", "the element's Name")
check.eq(Arr.Count, 3, "Count")
check.eq(Arr.LBound, 0, "LBound")
check.eq(Arr.UBound, 4, "UBound")
check.eq(Arr[1.0], Arr[1], "a whole float is the same index")
check.eq(Arr[2], nil, "a gap in the indexes")
check.eq(Arr.Nothing, nil, "a field that is no member of an array")
check.eq(Single.Index, -1, "a control outside any array")
check.contains(tostring(Arr), "control array Arr", "tostring")

local order = {}
for index, element in pairs(Arr) do
  check.eq(element.Hour, index + 10, "pairs gives each element under its index")
  order[#order + 1] = index
end
check.eq(table.concat(order, ","), "0,1,4", "pairs in index order")

check.eq(Arr(4):Ping(3), 304, "an element's event reaches the handler with its index")
check.contains(Arr(4).Caption, "@4", "by-reference text from the handler")

check.errorNumber(function() return Arr(2) end, 340, "Arr(2) does not exist")
check.errorNumber(function() return Arr(-1) end, 340, "nor does a negative index")
check.fails(function() Arr[7] = Single end, "elements are not assigned")

-- Elements added and removed at run time show at once.
local added = g:add("QTESTCTL.TestCtlCtrl.1", "Arr", {index = 7})
check.eq(Arr(7), added, "an element added with form:add")
check.eq(Arr.Count, 4, "Count after the addition")
check.eq(Arr.UBound, 7, "UBound after the addition")
g:remove(Arr(0))
check.eq(Arr[0], nil, "a removed element is gone")
check.eq(Arr.LBound, 1, "LBound after the removal")
check.errorNumber(function() return Arr(0) end, 340, "Arr(0) after its removal")
for _, index in ipairs({1, 4, 7}) do g:remove(Arr(index)) end
check.eq(Arr.Count, 0, "an emptied array")
check.eq(Arr.LBound, 0, "LBound of an empty array")
check.eq(Arr.UBound, -1, "UBound of an empty array: a loop from LBound runs no time")
g:close()
