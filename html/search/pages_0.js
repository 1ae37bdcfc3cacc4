var searchData=
[
  ['qorvritools_0',['QORVriTools',['../md_README.html',1,'']]]
];
